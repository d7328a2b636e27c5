/*
 * Builds the POD Viewer window and fills it from an editor. Load parses the editor's logical lines
 * into doc_: the contents titles fill the combo box, and the runs go into the read-only text with
 * their size and weight. The later actions read doc_ or that text. ContentsChoice scrolls to a
 * contents entry's stored position, Save writes doc_ as RTF, and Print sends the text document to
 * a printer. Copy turns the current selection back into runs, so the clipboard gets both plain
 * text and RTF. Load has to run first; before it, these actions work on a default-built doc_.
 */
#include "ide/ui/form_pod.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/ui/vizodi_vidu_widget.h"
#include "ide/editing/logical_lines.h"
#include "ide/help/pod_rtf.h"
#include "ide/ui/edit_host.h"
#include "platform/exceptions.h"
#include "platform/prompter.h"
#include "platform/ui/close_on_escape.h"
#include "platform/ui/text_codec.h"
#include "platform/ui/window_placement.h"

namespace {
// Maps a run's point size and bold flag onto a character format; every other attribute keeps the
// text edit's default, and SelectionRuns reads back only these two.
QTextCharFormat FormatOf(const TPodRun& run) {
  QTextCharFormat f;
  f.setFontPointSize(run.Size);
  f.setFontWeight(run.Bold ? QFont::Bold : QFont::Normal);
  return f;
}
}  // namespace

// A tool window of its owner's: kept above it (a window manager keeps it there too) but never
// above a dialog the user opens meanwhile.
TFormPOD::TFormPOD(TEditHost& host, TEditDocuments& docs, QWidget* parent)
    : QWidget(parent, Qt::Tool), host_(host), docs_(docs) {
  setWindowTitle("POD Viewer");
  CloseOnEscape(*this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* top = new QHBoxLayout;
  top->setContentsMargins(4, 4, 15, 4);
  save_ = new QToolButton(this);
  save_->setText("Save");
  save_->setToolTip("Save");
  print_ = new QToolButton(this);
  print_->setText("Print");
  print_->setToolTip("Save");
  copy_ = new QToolButton(this);
  copy_->setText("Copy");
  copy_->setToolTip("Copy");
  contents_ = new QComboBox(this);
  // The combo box asks for room for about 24 characters whatever its entries hold, so a long
  // heading does not widen the top row.
  contents_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  contents_->setMinimumContentsLength(24);
  top->addWidget(save_);
  top->addWidget(print_);
  top->addWidget(copy_);
  top->addStretch();
  top->addWidget(contents_);
  layout->addLayout(top);
  richEdit_ = new QTextEdit(this);
  richEdit_->setReadOnly(true);
  // Lines wrap at the widget's width, yet both scroll bars stay shown.
  richEdit_->setLineWrapMode(QTextEdit::WidgetWidth);
  richEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  richEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(richEdit_);
  resize(520, 420);
  // activated fires on each choice the user makes, even of the entry already current, so choosing
  // the same heading again scrolls to it again; setCurrentIndex in Load does not fire it.
  connect(contents_, &QComboBox::activated, this, [this](int index) { ContentsChoice(index); });
  connect(save_, &QToolButton::clicked, this, [this] { SaveButtonClick(); });
  connect(copy_, &QToolButton::clicked, this, [this] { CopyButtonClick(); });
  connect(print_, &QToolButton::clicked, this, [this] {
    QPrinter printer;
    // When AskPrint is set it replaces the platform print dialog; either way the text prints only
    // on a true or Accepted answer, and the printer exists only for this click.
    if (AskPrint ? AskPrint(printer) : QPrintDialog(&printer, this).exec() == QDialog::Accepted) PrintTo(printer);
  });
}

void TFormPOD::Load(TVizodiViduWidget& editor) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setWindowTitle("Loading...please wait...");
  // Each Load reparses the editor's current text and replaces doc_ as a whole.
  doc_ = PodFromLines(LogicalLines(editor.Control().Document()));
  richEdit_->clear();
  contents_->clear();
  // Entry 0 is a placeholder, so combo index i stands for doc_.Contents[i - 1], the offset
  // ContentsChoice undoes.
  contents_->addItem("-- Table of Contents --");
  for (const TPodEntry& entry : doc_.Contents) contents_->addItem(DecodeText(entry.Title));
  QTextCursor cursor(richEdit_->document());
  // The runs are inserted in order at one cursor, each with its own format, so each run's text
  // follows the one before; ContentsChoice uses the contents positions as character offsets into
  // this text.
  for (const TPodRun& run : doc_.Runs) cursor.insertText(DecodeText(run.Text), FormatOf(run));
  // The view starts at the top with the placeholder shown.
  contents_->setCurrentIndex(0);
  richEdit_->moveCursor(QTextCursor::Start);
  richEdit_->setFocus();
  setWindowTitle("pod: " + DecodeText(docs_.DocumentCaption()));
  QApplication::restoreOverrideCursor();
}

void TFormPOD::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // First at the right of the main window's pages, below its menu bar, tool bar and tabs.
  PlaceOverMainClientOnce(*this);
  richEdit_->setFocus();
}

void TFormPOD::ContentsChoice(int index) {
  int position = 0;
  // Index 0, a negative index and one past the list all go to position 0, and a negative stored
  // position is raised to 0; for example, index 3 reads Contents[2].
  if (index > 0 && static_cast<size_t>(index) <= doc_.Contents.size())
    position = std::max(0, doc_.Contents[static_cast<size_t>(index - 1)].Position);
  QTextCursor cursor(richEdit_->document());
  // To the end first, then back: the heading comes into view at the top.
  cursor.movePosition(QTextCursor::End);
  richEdit_->setTextCursor(cursor);
  richEdit_->ensureCursorVisible();
  // characterCount includes the final paragraph separator, so one less is the last cursor
  // position; a stored position past the text lands at its end.
  cursor.setPosition(std::min(position, richEdit_->document()->characterCount() - 1));
  richEdit_->setTextCursor(cursor);
  richEdit_->ensureCursorVisible();
  richEdit_->setFocus();
}

void TFormPOD::SaveButtonClick() {
  TFileDialogRequest request;
  // The file dialog opens in the install folder with an RTF filter; a cancelled dialog returns no
  // path and nothing is written.
  request.InitialDir = host_.InstallFolder();
  request.Filter = "*.rtf|*.rtf";
  request.DefaultExt = "rtf";
  const std::optional<std::string> path = host_.Prompter().SaveFile(request);
  if (!path) return;
  // Only Exception is caught here: its message goes into an error box and the window stays as it
  // was.
  try {
    SavePodRtf(doc_, *path);
  } catch (const Exception& e) {
    host_.Prompter().MessageBox({"Quillmate", e.Message(), mbOKOnly, mtError});
  }
}

void TFormPOD::PrintTo(QPrinter& printer) {
  // The window title, "pod: " plus the caption once Load has run, names the print job.
  printer.setDocName(windowTitle());
  richEdit_->document()->print(&printer);
}

// Walks each block that touches the selection and each fragment in it. Every fragment is clipped
// to [from, to) and keeps its point size, cut to an int, and its bold flag; a fragment wholly
// outside the range gives no run.
TPodDocument TFormPOD::SelectionRuns() const {
  TPodDocument runs;
  const QTextCursor selection = richEdit_->textCursor();
  const int from = selection.selectionStart(), to = selection.selectionEnd();
  // findBlock(from) starts at the block holding the selection start, and the loop stops at the
  // first block that begins after to.
  for (QTextBlock block = richEdit_->document()->findBlock(from); block.isValid() && block.position() <= to;
       block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      // For example, a selection 10..20 and a fragment at 15 of length 10 give start 15 and end
      // 20, so 5 characters from the fragment's offset 0.
      const int start = std::max(from, fragment.position());
      const int end = std::min(to, fragment.position() + fragment.length());
      if (start >= end) continue;
      const QTextCharFormat f = fragment.charFormat();
      runs.Runs.push_back({EncodeText(fragment.text().mid(start - fragment.position(), end - start)),
                           static_cast<int>(f.fontPointSize()), f.fontWeight() >= QFont::Bold});
    }
    // When the block's separator lies inside the selection it is added as a newline to the last
    // run; a selection that has met no text yet first gets an empty run to hold it.
    const int blockEnd = block.position() + block.length() - 1;  // the paragraph separator
    if (blockEnd >= from && blockEnd < to) {
      if (runs.Runs.empty()) runs.Runs.push_back({});
      runs.Runs.back().Text += '\n';
    }
  }
  return runs;
}

void TFormPOD::CopyButtonClick() {
  const QTextCursor selection = richEdit_->textCursor();
  // Without a selection the clipboard is left unchanged.
  if (!selection.hasSelection()) return;
  const TPodDocument runs = SelectionRuns();
  // The clipboard takes ownership of this QMimeData, which carries the same runs as plain text and
  // as RTF.
  auto* data = new QMimeData;
  data->setText(DecodeText(runs.PlainText()));
  data->setData("text/rtf", QByteArray::fromStdString(PodToRtf(runs)));
  QApplication::clipboard()->setMimeData(data);
}
