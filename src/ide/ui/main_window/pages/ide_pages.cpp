/*
 * Builds and runs the main window's central tab widget: ten script tabs, each holding its own
 * editor, then the Input Values page, the HTML/Text output page and two mail pages, with an error
 * list and its close button below them. Which document a tab holds, and which document is active
 * or main, is read through the TBindings that Bind stores in bound_. Most lookups therefore go
 * through bound_.tabs and give null, -1 or an empty caption when no record exists. The editing and
 * modal bindings are optional and are checked before each use. The output editor feeds a
 * TOutputPane, and the same object answers the debugger's host calls for editors, bracket hover
 * and modal dialogs.
 */
#include "ide/ui/main_window/pages/ide_pages.h"

#include <QApplication>
#include <QBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include "debugger/ui/error_rows.h"
#include "debugger/ui/form_io.h"
#include "debugger/ui/output_pane.h"
#include "editor/control/lines_adapter.h"
#include "ide/state/editor_rec.h"
#include "ide/ui/edit_components.h"
#include "platform/ui/text_codec.h"

namespace {
// Object names of the ten sheets and editors, where index i names tab i. The sheet names also
// serve as the first captions of tabs 2 to 10.
const char* const kScriptSheetNames[] = {"ScriptSheet1", "ScriptSheet2", "ScriptSheet3", "ScriptSheet4", "ScriptSheet5",
                                         "ScriptSheet6",   "ScriptSheet7", "ScriptSheet8", "ScriptSheet9", "ScriptSheet10"};
const char* const kEditorNames[] = {"ScriptEditor1", "ScriptEditor2", "ScriptEditor3", "ScriptEditor4", "ScriptEditor5",
                                    "ScriptEditor6", "ScriptEditor7", "ScriptEditor8", "ScriptEditor9", "ScriptEditor10"};
// Fixed pixel height of the error list while it shows.
constexpr int kErrorListHeight = 80;

// Plain-text, unwrapped editors, used for the input data and the two mail panes.
QTextEdit* NewRichEdit(const char* name, QWidget* parent) {
  auto* edit = new QTextEdit(parent);
  edit->setObjectName(name);
  edit->setAcceptRichText(false);
  edit->setLineWrapMode(QTextEdit::NoWrap);
  return edit;
}

// Wraps a control in a margin-less page that the tab widget can own. The control is reparented to
// that page.
QWidget* NewOutputPage(const char* name, QWidget* control) {
  auto* page = new QWidget;
  page->setObjectName(name);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  control->setParent(page);
  layout->addWidget(control);
  return page;
}
}  // namespace

TIdePages::TIdePages(QWidget& client, size_t outputCeiling, size_t mailCeiling, std::function<QIcon(int)> tabIcon)
    // The window's child beside the client area, so that it outlives the widgets it answers for.
    : QObject(client.parent() ? client.parent() : &client), mailCeiling_(mailCeiling), tabIcon_(std::move(tabIcon)) {
  setObjectName("IdePages");
  pages_ = new QTabWidget(&client);
  pages_->setObjectName("Pages");
  pages_->setDocumentMode(false);
  pages_->setUsesScrollButtons(true);
  // Script sheet i is added as tab index i, so tabs 0..9 are the scripts. The four pages added
  // after them take indexes 10 to 13.
  for (int i = 0; i < kMaxDocuments; ++i) {
    editors_[i] = new TScriptEditorWidget;
    editors_[i]->setObjectName(kEditorNames[i]);
    sheets_[i] = new TScriptTabSheet(pages_, editors_[i]);
    sheets_[i]->setObjectName(kScriptSheetNames[i]);
    pages_->addTab(sheets_[i], QString());
    // Tab 0 is captioned "Main Script"; the others start with their object names.
    sheets_[i]->SetCaption(i == 0 ? "Main Script" : kScriptSheetNames[i]);
  }
  inputData_ = NewRichEdit("RichEditInputData", nullptr);
  outputEditor_ = new TVizodiViduWidget;
  outputEditor_->setObjectName("RichEditOutput");
  mailPane_ = NewRichEdit("MailPane", nullptr);
  mailPane_->setReadOnly(true);
  secondMailPane_ = NewRichEdit("SecondMailPane", nullptr);
  secondMailPane_->setReadOnly(true);
  inputValuesPage_ = NewOutputPage("InputValuesPage", inputData_);
  outputPage_ = NewOutputPage("OutputPage", outputEditor_);
  mailPage_ = NewOutputPage("MailPage", mailPane_);
  secondMailPage_ = NewOutputPage("SecondMailPage", secondMailPane_);
  pages_->addTab(inputValuesPage_, "Input Values");
  pages_->addTab(outputPage_, "Output: HTML/Text");
  pages_->addTab(mailPage_, "Output: MAIL");
  pages_->addTab(secondMailPage_, "Output: MAIL 2");
  // Only the first script tab starts visible; the input and output pages added above stay visible.
  for (int i = 1; i < kMaxDocuments; ++i) pages_->setTabVisible(i, false);
  // Ctrl+Tab belongs to the window's Next Tab, never to the tab bar.
  pages_->tabBar()->setFocusPolicy(Qt::NoFocus);

  // The error list and its button both start hidden. The closing lambda and ShowErrorList switch
  // them as a pair.
  errors_ = new QListWidget(&client);
  errors_->setObjectName("ListBoxErrors");
  SetUpErrorList(*errors_);
  errors_->hide();
  closeErrors_ = new QPushButton("X", &client);
  closeErrors_->setObjectName("ButtonCloseErrors");
  closeErrors_->setFixedSize(18, 18);
  closeErrors_->setToolTip("Close the error list");
  closeErrors_->hide();
  // The tabs fill the client area, less the error list with its close button when they show
  // (kept in step with the list's visibility by the layout, whoever shows or hides it).
  errors_->setFixedHeight(kErrorListHeight);
  // The window may be made as small as before the layout: the tabs and the list take what
  // is left, however little.
  pages_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  // A fixed vertical policy keeps the list at kErrorListHeight, while the tabs (stretch 1) take
  // every change of size.
  errors_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  auto* clientLayout = new QVBoxLayout(&client);
  clientLayout->setContentsMargins(0, 0, 0, 2);
  clientLayout->setSpacing(0);
  clientLayout->addWidget(pages_, 1);
  auto* errorRow = new QHBoxLayout;
  errorRow->setContentsMargins(2, 0, 2, 0);
  errorRow->setSpacing(2);
  errorRow->addWidget(closeErrors_, 0, Qt::AlignTop);
  errorRow->addWidget(errors_, 1);
  clientLayout->addLayout(errorRow);
  // Closing hides the list and the button first, then emits ErrorListClosed so the listeners learn
  // the list is gone.
  connect(closeErrors_, &QPushButton::clicked, this, [this] {
    ShowErrorList(*errors_, *closeErrors_, false);
    emit ErrorListClosed();
  });
  connect(errors_, &QListWidget::itemDoubleClicked, this, &TIdePages::ErrorRowChosen);

  output_ = new TOutputPane(outputEditor_->Control(), this);
  // A ceiling of zero leaves the pane's own limit untouched.
  if (outputCeiling) output_->SetCeiling(outputCeiling);
}

TIdePages::~TIdePages() = default;

void TIdePages::Bind(TBindings bindings) { bound_ = std::move(bindings); }

// ---- Pages and tabs -----------------------------------------------------------------------

bool TIdePages::IsOutputPage(QWidget* page) const {
  return page == inputValuesPage_ || page == outputPage_ || page == mailPage_ || page == secondMailPage_;
}

bool TIdePages::OutputPageShown() const { return IsOutputPage(pages_->currentWidget()); }

TEditDocuments::TPage TIdePages::ActivePage() {
  QWidget* page = pages_->currentWidget();
  // The HTML/Text page counts as Output, the input and mail pages as Form, and everything else,
  // including every script tab, as Script.
  if (page == outputPage_) return TEditDocuments::TPage::Output;
  if (IsOutputPage(page)) return TEditDocuments::TPage::Form;
  return TEditDocuments::TPage::Script;
}

QWidget* TIdePages::CurrentPage() const { return pages_->currentWidget(); }

// Unlike ActivateDocument, this makes no range check: tab must lie in 0..kMaxDocuments-1.
void TIdePages::ShowPage(int tab) { pages_->setCurrentWidget(sheets_[static_cast<size_t>(tab)]); }

void TIdePages::ShowInputPage() { pages_->setCurrentWidget(inputValuesPage_); }

void TIdePages::ShowMainScriptPage() {
  // A negative main-script index falls back to tab 0.
  pages_->setCurrentWidget(sheets_[static_cast<size_t>(std::max(0, bound_.tabs.mainScriptDocument()))]);
}

int TIdePages::DocumentCount() { return bound_.tabs.documentCount(); }

int TIdePages::ActiveDocument() { return bound_.tabs.activeDocument(); }

void TIdePages::ActivateDocument(int index) {
  if (index < 0 || index >= kMaxDocuments || !bound_.tabs.record(index)) return;
  pages_->setCurrentWidget(sheets_[static_cast<size_t>(index)]);
}

// Steps through the tabs with wrap-around until it finds a visible one. With 14 tabs, current tab
// 0 and a step of -1, i = (0 - 1 + 14) % 14 = 13. If no tab in n tries is visible, the current tab
// stays. Adding n keeps i non-negative only for a step of -n or more.
void TIdePages::SelectVisiblePage(int step) {
  const int n = pages_->count();
  int i = pages_->currentIndex();
  for (int k = 0; k < n; ++k) {
    i = (i + step + n) % n;
    if (pages_->isTabVisible(i)) {
      pages_->setCurrentIndex(i);
      return;
    }
  }
}

void TIdePages::SetTabImage(QWidget* page, int image) {
  const int index = pages_->indexOf(page);
  if (index < 0) return;
  // A negative image, or no icon function, clears the icon. The raw image number is stored as the
  // tab's data either way, even when it is negative.
  pages_->setTabIcon(index, image < 0 || !tabIcon_ ? QIcon() : tabIcon_(image));
  pages_->tabBar()->setTabData(index, image);
}

void TIdePages::SetTabImage(int tab, int image) { SetTabImage(sheets_[static_cast<size_t>(tab)], image); }

std::string TIdePages::TabCaption(int tab) const {
  return tab >= 0 && tab < kMaxDocuments ? sheets_[static_cast<size_t>(tab)]->Caption() : std::string();
}

std::string TIdePages::DocumentCaption() { return TabCaption(bound_.tabs.activeDocument()); }

QWidget* TIdePages::FocusedPageControl() const {
  QWidget* focus = QApplication::focusWidget();
  QWidget* page = pages_->currentWidget();
  // Returns the focused widget only when it lies inside the current page; focus anywhere else
  // gives nullptr.
  return focus && page && page->isAncestorOf(focus) ? focus : nullptr;
}

// ---- Editors ------------------------------------------------------------------------------

TScriptEditorWidget* TIdePages::ActiveScriptEditor() const {
  // Null when the active editor is not a script editor widget.
  return dynamic_cast<TScriptEditorWidget*>(bound_.tabs.activeEditor());
}

TVizodiViduWidget* TIdePages::ActiveEditor() {
  if (pages_->currentWidget() == outputPage_) return outputEditor_;
  return ActiveScriptEditor();
}

int* TIdePages::HighlightAll() {
  editor_rec* rec = bound_.tabs.record(bound_.tabs.activeDocument());
  return rec ? &rec->highlightAll : nullptr;
}

// Looks for the record that holds this editor among records 0..count-1: i runs from 1 but reads
// record i-1. Returns -1 when no record holds it.
int TIdePages::ScriptIndexOfEditor(const TScriptEditorWidget* editor) const {
  const TPagesOwner& tabs = bound_.tabs;
  for (int i = 1; i <= tabs.documentCount(); ++i) {
    const editor_rec* rec = tabs.record(i - 1);
    if (rec && rec->editor == editor) return i - 1;
  }
  return -1;
}

TScriptEditorWidget* TIdePages::MainScriptEditor() const {
  const editor_rec* rec = bound_.tabs.record(bound_.tabs.mainScriptDocument());
  return rec ? dynamic_cast<TScriptEditorWidget*>(rec->editor) : nullptr;
}

std::string TIdePages::MainScriptText() {
  TScriptEditorWidget* e = MainScriptEditor();
  return e ? e->Text() : std::string();
}

void TIdePages::ReplaceMainScriptText(const std::string& text) {
  TScriptEditorWidget* e = MainScriptEditor();
  if (!e) return;
  // One replacement of the whole text: one step that Undo takes back. The selection handler
  // leaves the panels alone meanwhile.
  TVizodiVidu& c = e->Control();
  bound_.tabs.generatingScript(true);
  c.SelectAll();
  c.SetSelText(text);
  // After the replacement the selection is collapsed to the very start of the text.
  c.Select({0, 0});
  bound_.tabs.generatingScript(false);
}

// ---- Output pages and the error list ------------------------------------------------------

void TIdePages::OutputPaneOptions() {
  outputEditor_->Control().ModifyProperties();
  outputEditor_->viewport()->update();
}

// Both the pane and the captured standard-output buffer are reset to the report text before the
// output page is shown.
void TIdePages::ShowReport(const std::string& text) {
  output_->Clear();
  standardOutput_.Clear();
  standardOutput_.Append(text);
  outputEditor_->Control().Lines().SetTextStr(text);
  pages_->setCurrentWidget(outputPage_);
}

// ---- IDebugHost ---------------------------------------------------------------------------

// The editor of the tab, wherever closing earlier tabs has moved it.
TVizodiViduWidget* TIdePages::Editor(int tab) {
  const editor_rec* rec = bound_.tabs.record(tab);
  return rec ? dynamic_cast<TVizodiViduWidget*>(rec->editor) : nullptr;
}

QWidget* TIdePages::MainWindow() { return pages_->window(); }

// The editing components' bracket matching in hover mode: the same partner Ctrl+[ finds,
// marked with the same bars.
IDebugHost::TBracketMatch TIdePages::MatchBracket(int index) {
  TBracketMatch match;
  TScriptEditorWidget* e = ActiveScriptEditor();
  TEditComponents* editing = bound_.editing ? bound_.editing() : nullptr;
  if (!e || !editing) return match;
  // A negative index reads no character. Its bracket value 0 then counts as no brace.
  const char bracket = index >= 0 ? e->Control().CharAt(index) : 0;
  const bool brace = bracket == '{' || bracket == '}';
  // The mouse moves over text with no marks to take away: nothing to paint.
  if (!brace && !editing->HoverMark() && !editing->BracketMark()) return match;
  // For a brace its index is passed; for anything else -1 is passed along with the character
  // found.
  const TEditComponents::THoverBracket hover = editing->MarkHoverBracket(*e, brace ? index : -1, bracket);
  match.row = hover.row;
  match.onScreen = hover.onScreen;
  return match;
}

void TIdePages::SetBracketJump(int target) {
  if (TEditComponents* editing = bound_.editing ? bound_.editing() : nullptr) editing->SetBracketJumpTarget(target);
}

// Without a showModal binding the dialog runs its own exec loop, and its result is returned.
int TIdePages::ShowModal(QDialog& dialog) { return bound_.showModal ? bound_.showModal(dialog) : dialog.exec(); }

QWidget* TIdePages::InputWindow() { return bound_.io; }
