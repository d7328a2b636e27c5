// The Input Values page's input modes and batch input pane, and the interactive I/O window.
// The mode is the project's `itype`, so a project load brings it back.
#include <QApplication>
#include <QButtonGroup>
#include <QGuiApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "debugger/ui/form_io.h"
#include "debugger/ui/output_pane.h"
#include "ide/state/build_run_start.h"
#include "ide/ui/main_window/ide_window.h"
#include "platform/prompter.h"
#include "platform/ui/text_codec.h"

namespace {
// An input file larger than this is refused: the pane would hold the window for long.
constexpr long long kMaxInputFile = 16ll << 20;
}  // namespace

void TIdeWindow::BuildInputPage() {
  auto* sheet = static_cast<QVBoxLayout*>(pages_->InputValuesPage()->layout());
  sheet->removeWidget(pages_->RichEditInputData());
  // A window smaller than the page's controls need scrolls the page rather than squeezing
  // the controls over each other.
  auto* scroller = new QScrollArea(pages_->InputValuesPage());
  scroller->setObjectName("InputPageScroller");
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setWidgetResizable(true);
  InputPage = new QWidget;
  InputPage->setObjectName("InputPage");
  auto* page = new QVBoxLayout(InputPage);
  page->setContentsMargins(0, 0, 0, 0);
  scroller->setWidget(InputPage);
  sheet->addWidget(scroller);

  auto* modes = new QWidget(InputPage);
  modes->setObjectName("PanelInputMode");
  modes->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(modes);
  RadioInputForm = new QRadioButton("HTML Form Simulation (best for CGI)", modes);
  RadioInputForm->setObjectName("RadioInputForm");
  RadioInputStd = new QRadioButton("Batch Input (STDIN)", modes);
  RadioInputStd->setObjectName("RadioInputStd");
  RadioInteractive = new QRadioButton("Interactive IO (STDIN/STDOUT)", modes);
  RadioInteractive->setObjectName("RadioInteractive");
  auto* group = new QButtonGroup(modes);
  for (QRadioButton* b : {RadioInputForm, RadioInputStd, RadioInteractive}) {
    group->addButton(b);
    row->addWidget(b);
  }
  row->addStretch(1);
  RadioInputForm->setChecked(true);
  connect(RadioInputForm, &QRadioButton::clicked, this, &TIdeWindow::RadioInputFormClick);
  connect(RadioInputStd, &QRadioButton::clicked, this, &TIdeWindow::RadioInputStdClick);
  connect(RadioInteractive, &QRadioButton::clicked, this, &TIdeWindow::RadioInteractiveClick);

  PanelStdInput = new QWidget(InputPage);
  PanelStdInput->setObjectName("PanelStdInput");
  auto* panel = new QVBoxLayout(PanelStdInput);
  panel->setContentsMargins(6, 0, 6, 6);
  auto* fileRow = new QHBoxLayout;
  ButtonSelectInputFile = new QPushButton("Select Input file >>", PanelStdInput);
  ButtonSelectInputFile->setObjectName("ButtonSelectInputFile");
  EditInputFile = new QLineEdit(PanelStdInput);
  EditInputFile->setObjectName("EditInputFile");
  ButtonClear = new QPushButton("&Clear", PanelStdInput);
  ButtonClear->setObjectName("ButtonClear");
  fileRow->addWidget(ButtonSelectInputFile);
  fileRow->addWidget(EditInputFile, 1);
  fileRow->addWidget(ButtonClear);
  panel->addLayout(fileRow);
  pages_->RichEditInputData()->setParent(PanelStdInput);
  panel->addWidget(pages_->RichEditInputData(), 1);
  PanelStdInput->hide();
  connect(ButtonSelectInputFile, &QPushButton::clicked, this, &TIdeWindow::ButtonSelectInputFileClick);
  connect(ButtonClear, &QPushButton::clicked, this, &TIdeWindow::ButtonClearClick);

  page->addWidget(modes);
  page->addWidget(PanelStdInput, 1);
  page->setAlignment(modes, Qt::AlignTop);

  FormIO = new TFormIO(this);
  FormIO->SetParser(&HtmlHighlighter);
  if (services_.outputCeiling) FormIO->Output().SetCeiling(services_.outputCeiling);
}

int TIdeWindow::InputMode() { return RunInputMode(state_->project); }

void TIdeWindow::SetInputMode(int mode) {
  state_->project.itype = mode;
  UpdateInputPage();
}

void TIdeWindow::RadioInputFormClick() { SetInputMode(imFormSimulation); }
void TIdeWindow::RadioInputStdClick() { SetInputMode(imBatch); }
void TIdeWindow::RadioInteractiveClick() {
  SetInputMode(imInteractive);
  FormIO->ShowCentred();
}

void TIdeWindow::UpdateInputPage() {
  const int mode = InputMode();
  RadioInputForm->setChecked(mode == imFormSimulation);
  RadioInputStd->setChecked(mode == imBatch);
  RadioInteractive->setChecked(mode == imInteractive);
  PanelStdInput->setVisible(mode == imBatch);
  if (mode == imBatch) {
    // The batch pane writes in the script editors' font.
    const QFont font = TextPaneFont(ScriptEditor(0)->Control().GetFont());
    if (pages_->RichEditInputData()->font() != font) pages_->RichEditInputData()->setFont(font);
  }
  // A project read at the start or opened later does not put the window over the editor: a
  // run shows it when its script waits for input.
  if (mode != imInteractive) FormIO->hide();
  emit InputModeChanged(mode);
}

QFont TIdeWindow::TextPaneFont(const TFontAttributes& editorFont) {
  QFont font(DecodeText(editorFont.Name));
  font.setPointSize(editorFont.Size);
  font.setFixedPitch(true);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

void TIdeWindow::ButtonSelectInputFileClick() {
  TFileDialogRequest request;
  request.Filter = "Text Files (*.txt)|*.txt|HTML Files (*htm; *.html)|*.htm;*.html|All Files|*.*";
  std::optional<std::string> path = Prompter().OpenFile(request);
  if (!path) return;
  QFile file(DecodePath(*path));
  if (!file.open(QIODevice::ReadOnly)) {
    ShowMessage("Cannot open file.");
    return;
  }
  if (file.size() > kMaxInputFile) {
    ShowMessage(*path + " is too large to be used as input.");
    return;
  }
  const QByteArray bytes = file.readAll();
  EditInputFile->setText(file.fileName());
  pages_->RichEditInputData()->setPlainText(DecodeText(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))));
}

void TIdeWindow::ButtonClearClick() {
  EditInputFile->clear();
  pages_->RichEditInputData()->clear();
}

void TIdeWindow::ShowIOWindowClick() { FormIO->ShowCentred(); }

void TIdeWindow::ScriptWaitsForInput(bool waits) {
  if (!waits) {
    inputHandedOver_ = false;
    return;
  }
  // An open dialog keeps the keys and stays in front: the window comes again once it has
  // closed (its keys went back to the main window, where a typed answer would edit the script).
  if (QApplication::activeModalWidget()) {
    inputHandedOver_ = false;
    return;
  }
  if (inputHandedOver_) return;
  // The user in another program is not taken from it: the window comes on the return.
  if (QGuiApplication::applicationState() != Qt::ApplicationActive) return;
  inputHandedOver_ = true;
  FormIO->ShowCentred();
}

