#pragma once
// The editor options dialog of one language: options, margins, tabs, font, the styles'
// colours and attributes, the key map, the auto-replace list and the code templates. It
// edits a working copy of the highlighter's settings, which only its two previews show, and
// hands the copy back on OK.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "highlighter/options/command_key_lists.h"
#include "highlighter/ui/color_palette.h"
#include "highlighter/ui/key_assign_dialog.h"
#include "highlighter/vizodi_vidu_parser.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class TCodeTemplates;
class TDFSColorButton;
struct TListButtons;
class TPrompter;
class TSM_HotKey;
class TSpinButton;
struct TTemplateEntry;
class TVizodiViduWidget;
class TWorkingSettingsScope;

class TOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  // Runs the key-pair dialog: (var first, var second, command name, mode) -> OK.
  using TKeyPairRunner = std::function<bool(TShortCut& first, TShortCut& second, const std::string& command,
                                            TKeyPairStyle mode)>;

  TOptionsDialog(TVizodiViduParser& parser, TPrompter& prompter, QWidget* parent = nullptr);
  ~TOptionsDialog() override;

  // Shows the dialog on PAGES (a set of TSM_PropPage bits); true exactly for OK. The empty
  // set answers false at once.
  bool ExecuteSelected(TSM_PropPages pages);
  bool Execute() { return ExecuteSelected(kAllPropPages); }

  // The nested dialogs; tests put scripted ones here.
  TKeyPairRunner KeyPairDialog;
  TColorDialogRunner ColorDialog;

  // The working copy (valid while the dialog runs).
  TSM_Settings& Working();

  // ---- Controls, named as the window names them
  QTabWidget* Pages;
  QWidget *OptionsPage, *HighlightingPage, *KeyMappingsPage, *AutoCorrectPage, *TemplatesPage;
  QPushButton *OKButton, *CancelButton;
  // Options page
  QCheckBox *WrapLineBox, *LineNosBox, *FileNamBox, *DateBox, *PageNosBox, *DispWrapBox, *WrapOverrideBox,
      *AutoIndentBox, *TabColBox, *SmartFillBox, *UseTabBox, *EdLineNosBox, *MarkWrapBox, *TitleAsFilenameBox,
      *BlockCursorBox, *WordSelectBox, *PrnSynHighlightBox, *CursorAfterEOLBox, *ShowAllCharsBox, *VisRMarginBox,
      *VisGutterBox, *ShowWrapColumnBox;
  QLineEdit *RightMarginWidthBox, *LeftBorderWidthBox, *IndentStepBox, *WrapColumnBox, *TabColumnsBox, *DeftabBox;
  TSpinButton *GutterSpin, *MarginSpin;
  // Highlighting page
  QLineEdit* LangNameBox;
  QListWidget* SynElementsBox;
  TDFSColorButton *ForeButton, *BackButton;
  QCheckBox *UseBoldBox, *UseItalicBox, *UseUnderlineBox, *UseDefForeBox, *UseDefBackBox;
  QComboBox *FontNameBox, *FontSizeBox, *FontFamilyBox;
  TVizodiViduWidget* FEditor;
  // Key Assignments page
  QListWidget *CommandDescListBox, *CommandKeysListBox;
  QPushButton *AddButton, *EditButton, *DeleteButton;
  // Auto Correct page
  QListWidget* AutoReplBox;
  QLineEdit *ReplaceBox, *WithBox, *AutoReplActBox;
  QPushButton *AutoReplAddButton, *AutoReplReplaceButton;
  // Code Templates page
  QListWidget* cteListBox;
  QLineEdit *cteNameBox, *cteDescBox;
  TVizodiViduWidget* TemplateEditor;
  QPushButton *CodeTemplateAddButton, *CodeTemplateReplaceButton;
  TSM_HotKey* cteHotkey;

  // Elements of SynElementsBox beyond the styles.
  static constexpr int kSelectedText = 0x4000, kLeftMargin = 0x4001, kGutter = 0x4002;
  // The font families offered for a character set, sorted.
  static std::vector<std::string> GetFontFamilies(int charSet);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // options_dialog.cpp
  void BuildWindow();
  void FormShow();
  void OKButtonClick();
  // Runs a handler; an exception it meets is shown, not passed to the event loop.
  void Guard(const std::function<void()>& handler);
  // A list button that its own click disabled (Add, once the name is listed) hands the keys to
  // LIST, which shows the entry, instead of Qt's next control (a capture box that would take
  // Return as a key).
  static void KeysToListAfter(QWidget* button, QWidget* list);
  void ShowError(const std::string& text);
  // options_page.cpp
  void BuildOptionsPage();
  void FillOptionsPage();
  void SHIFTSelectBoxClick(QCheckBox* box);
  void MarginBoxChanged(QLineEdit* box);
  void MarginBoxLeft(QLineEdit* box);
  // Lets BOX handle the key EVENT as typed by the user.
  bool Typed(QLineEdit* box, QEvent* event);
  void ParaSpinClick(int tag, bool up);
  void NumberBoxLeft(QLineEdit* box);
  void TabColumnsBoxExit();
  void DeftabBoxExit();
  // highlighting_page.cpp
  void BuildHighlightingPage();
  void FillHighlightingPage();
  void FillFonts();
  void SynElementsBoxClick();
  void UseBoldBoxClick(int tag);
  void UseDefForeBoxClick(int tag);
  void DoColorGridChange();
  void FontNameBoxChange();
  void FontSizeBoxChange();
  void FontFamilyBoxChange();
  void RefreshPreview();
  void EditorMouseDown(QPoint point);
  int ChosenElement() const;
  // key_page.cpp
  void BuildKeyPage();
  void FillKeyPage();
  TCommandKeys* ChosenCommand();
  void CommandDescListBoxClick();
  void CommandKeysListBoxClick();
  void CommandKeysListBoxExit();
  void AddButtonClick();
  void EditButtonClick();
  void DeleteButtonClick();
  std::vector<TCommandLine> CommandLines();
  // auto_correct_page.cpp
  void BuildAutoCorrectPage();
  void FillAutoCorrectPage();
  void AutoReplBoxClick();
  void UpdateAutoReplButtons();
  void AutoReplAddClick();
  void AutoReplReplaceClick();
  void UpdateAutoReplaceFromDlg();
  std::vector<std::string> Items(QListWidget* list) const;
  void AddSorted(QListWidget* list, const QString& item);
  void RemoveListRow(QListWidget* list, int row);
  static void ShowListButtons(QPushButton* add, QPushButton* second, const TListButtons& buttons);
  static void FillEntryList(QListWidget* list, std::vector<std::string>& names, const TCodeTemplates& entries,
                            std::string TTemplateEntry::*second);
  // templates_page.cpp
  void BuildTemplatesPage();
  void FillTemplatesPage();
  void cteListBoxClick();
  void UpdateTemplateButtons();
  void CodeTemplateAddClick();
  void CodeTemplateReplaceClick();
  std::string TemplateBody() const;

  TVizodiViduParser& parser_;
  TPrompter& prompter_;
  TWorkingSettingsScope* scope_ = nullptr;
  TSM_PropPages pages_ = 0;
  bool updating_ = false;
  QLineEdit* typing_ = nullptr;  // the number box handling a typed key
  QPoint lastMousePoint_{0, 0};
  TKeyPairValue currentPair_{0, 0};
  std::vector<std::unique_ptr<TCommandKeys>> commandKeys_;
  std::vector<std::string> autoReplWords_;  // sorted, as stored (lower-cased)
  std::vector<std::string> templateNames_;
  std::vector<std::string> fontNames_;
};

// Makes the highlighter open this dialog for its OptionsDialog, with PROMPTER for its messages.
void InstallOptionsDialog(TVizodiViduParser& parser, TPrompter& prompter);
