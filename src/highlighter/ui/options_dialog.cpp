// The frame of the editor options dialog: building, opening, closing.
#include "highlighter/ui/options_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/control/messages.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "highlighter/options/working_settings_scope.h"
#include "platform/prompter.h"
#include "platform/string_table.h"
#include "platform/ui/text_codec.h"

namespace {
// Wider than the classic 442 pixels: the captions need it in the fonts found here.
constexpr int kClientWidth = 520;
// Tabs take the height minus the bottom panel, 389 - 41 = 348. OK and Cancel sit 8 pixels into the
// panel, at y 356.
constexpr int kClientHeight = 389;
constexpr int kBottomPanel = 41;
}  // namespace

// The previews' settings are applied after BuildWindow has created FEditor.
TOptionsDialog::TOptionsDialog(TVizodiViduParser& parser, TPrompter& prompter, QWidget* parent)
    : QDialog(parent), parser_(parser), prompter_(prompter) {
  setWindowTitle(LoadQStr(SEditorOptions));
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  setFont(font);
  BuildWindow();
  // This is the default key-pair runner: a modal TKeyAssignDialog with two string-table captions.
  // It can be replaced through the public KeyPairDialog member.
  KeyPairDialog = [this](TShortCut& first, TShortCut& second, const std::string& command, TKeyPairStyle mode) {
    TKeyAssignDialog dialog(this);
    return dialog.Execute(first, second, command, LoadStr(4333), LoadStr(4334), mode);
  };
  FEditor->Control().ApplySettings();
}

TOptionsDialog::~TOptionsDialog() = default;

// Creates the five pages, lets each page build its own controls, and places OK and Cancel. OK sits
// at 520 - 197 = 323 and Cancel at 411, each 75 wide.
void TOptionsDialog::BuildWindow() {
  Pages = new QTabWidget(this);
  Pages->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 7px; }"));
  Pages->setGeometry(0, 0, kClientWidth, kClientHeight - kBottomPanel);
  OptionsPage = new QWidget;
  HighlightingPage = new QWidget;
  KeyMappingsPage = new QWidget;
  AutoCorrectPage = new QWidget;
  TemplatesPage = new QWidget;
  Pages->addTab(OptionsPage, LoadQStr(4297));
  Pages->addTab(HighlightingPage, LoadQStr(4298));
  Pages->addTab(KeyMappingsPage, LoadQStr(4299));
  Pages->addTab(AutoCorrectPage, LoadQStr(4339));
  Pages->addTab(TemplatesPage, LoadQStr(4340));
  BuildOptionsPage();
  BuildHighlightingPage();
  BuildKeyPage();
  BuildAutoCorrectPage();
  BuildTemplatesPage();
  OKButton = new QPushButton(LoadQStr(4358), this);
  OKButton->setGeometry(kClientWidth - 197, kClientHeight - kBottomPanel + 8, 75, 25);
  OKButton->setDefault(true);
  CancelButton = new QPushButton(LoadQStr(4359), this);
  CancelButton->setGeometry(kClientWidth - 109, kClientHeight - kBottomPanel + 8, 75, 25);
  connect(OKButton, &QPushButton::clicked, this, [this] { Guard([this] { OKButtonClick(); }); });
  // Cancel goes straight to reject, with no guard, because it has nothing to gather or check.
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(kClientWidth, kClientHeight);
}

// Precondition: only call this during ExecuteSelected, the only place scope_ points at a live
// scope.
TSM_Settings& TOptionsDialog::Working() { return scope_->Working(); }

// Catches only std::exception and shows its message; anything else is not caught here.
void TOptionsDialog::Guard(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
}

void TOptionsDialog::ShowError(const std::string& text) { MessageDlg(prompter_, text, mtError, mbOKOnly); }

// The working scope lives on this stack frame. TCleanup is declared after it, so its destructor
// runs first on every exit, exception included. It detaches the previews, clears the lists that
// point into the copy, and nulls scope_ before the scope itself is destroyed.
bool TOptionsDialog::ExecuteSelected(TSM_PropPages pages) {
  if ((pages & kAllPropPages) == 0) return false;
  pages_ = pages;
  TWorkingSettingsScope scope(parser_);
  scope_ = &scope;
  // Left before the scope, on every path: the previews give up the copy, the lists go.
  struct TCleanup {
    TOptionsDialog& d;
    ~TCleanup() {
      d.FEditor->Control().InstallNewParser(1, nullptr);
      d.TemplateEditor->Control().InstallNewParser(1, nullptr);
      d.commandKeys_.clear();
      d.CommandDescListBox->clear();
      d.autoReplWords_.clear();
      d.templateNames_.clear();
      d.fontNames_.clear();
      d.scope_ = nullptr;
    }
  } cleanup{*this};
  // Both previews get the parser in slot 1 and make it active before the pages are filled from
  // them.
  for (TVizodiViduWidget* preview : {FEditor, TemplateEditor}) {
    preview->Control().InstallNewParser(1, &parser_);
    preview->Control().SetActiveParser(1);
  }
  FormShow();
  // scope.Accept() is called only when exec returns Accepted, which only OKButtonClick causes.
  const bool ok = exec() == QDialog::Accepted;
  if (ok) scope.Accept();
  return ok;
}

// Fills every page, then shows only the tabs whose bits are in pages_. The first shown tab in
// `order` becomes current, and Highlighting comes before Options there. For example, with
// ppOPTIONS and ppKEYS set, Options and Key Assignments are shown, and Options is current.
void TOptionsDialog::FormShow() {
  FillOptionsPage();
  FillHighlightingPage();
  FillFonts();
  FillKeyPage();
  FillAutoCorrectPage();
  FillTemplatesPage();
  QWidget* const order[] = {HighlightingPage, OptionsPage, KeyMappingsPage, AutoCorrectPage, TemplatesPage};
  const TSM_PropPage pageOf[] = {ppHIGHLIGHTING, ppOPTIONS, ppKEYS, ppAUTOCORRECT, ppTEMPLATES};
  QWidget* active = nullptr;
  for (size_t i = 0; i < 5; ++i) {
    const bool shown = (pages_ & (1u << pageOf[i])) != 0;
    Pages->setTabVisible(Pages->indexOf(order[i]), shown);
    if (shown && !active) active = order[i];
  }
  if (active) Pages->setCurrentWidget(active);
}

// Builds the working key map from the command lists. Only if that succeeds does the dialog close
// with Accepted.
void TOptionsDialog::OKButtonClick() {
  try {
    RebuildKeyMap(CommandLines(), Working().KeyMap());
  } catch (const std::exception& e) {
    // The dialog stays open so the user can mend the lists.
    ShowError(e.what());
    return;
  }
  accept();
}

// The hook captures PROMPTER by reference, so it must outlive the parser. Each call builds a fresh
// dialog.
void InstallOptionsDialog(TVizodiViduParser& parser, TPrompter& prompter) {
  parser.OptionsDialog = [&prompter](TVizodiViduParser& p, TSM_PropPages pages) {
    TOptionsDialog dialog(p, prompter);
    return dialog.ExecuteSelected(pages);
  };
}

// Focus moves only when the button is disabled and the list is visible; otherwise Qt's order
// stands.
void TOptionsDialog::KeysToListAfter(QWidget* button, QWidget* list) {
  if (!button->isEnabled() && list->isVisible()) list->setFocus(Qt::OtherFocusReason);
}
