// quilledit's window: construction, menus, tool bar, status bar, activation and the editor's
// change handler. Files, closing, printing and help: edit_window_files.cpp.
#include "editwin/ui/edit_window.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>

#include "editor/control/caret_control.h"
#include "editor/control/script_lines.h"
#include "editor/control/messages.h"
#include "editor/settings/editor_settings.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "editwin/window_caption.h"
#include "forms/stored_tables.h"
#include "ide/editing/quote_like_lexer.h"
#include "ide/ui/bracket_hint.h"
#include "ide/ui/edit_components.h"
#include "platform/exceptions.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/registry_store.h"
#include "platform/stream.h"
#include "platform/ui/help_window.h"
#include "platform/ui/keyboard_handback.h"
#include "platform/ui/menu_bar_keys.h"
#include "platform/ui/qt_prompter.h"

namespace {
// Minimum widths of status panels 0 (caret place), 1 ("MODIFIED") and 2, in the order
// BuildStatusBar makes them.
constexpr int kPanelWidths[] = {100, 100, 50};

// Tool-bar pictures, drawn: no icon theme is needed.
enum class TPicture { Save, Cut, Copy, Paste, Help, Find, FindAgain, Replace, Comment, Outdent, Indent, Function, Pod, Sub };

// Paints a 24 by 24 picture on a transparent pixmap. The tool bar shows icons at 20 by 20, so Qt
// scales them down.
QIcon ButtonIcon(TPicture picture) {
  QPixmap pixmap(24, 24);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(0x20, 0x40, 0x80);
  p.setPen(QPen(ink, 1.5));
  // Draws T bold at SIZE pixels, centred in the whole pixmap; the font is set on the painter and
  // stays for any later drawing.
  auto text = [&](const char* t, int size) {
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(size);
    p.setFont(font);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QString::fromUtf8(t));
  };
  auto page = [&](QRectF r) {
    p.setBrush(Qt::white);
    p.drawRect(r);
  };
  auto lens = [&](QPointF c) {
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 5, 5);
    p.drawLine(c + QPointF(3.5, 3.5), c + QPointF(8, 8));
  };
  // Each case draws one picture. Cases that fill a shape set the brush first, because the brush
  // persists on the painter between calls.
  switch (picture) {
    case TPicture::Save:
      p.setBrush(QColor(0x50, 0x70, 0xB0));
      p.drawRect(QRectF(4, 4, 16, 16));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(7, 4, 10, 6));
      p.drawRect(QRectF(7, 13, 10, 7));
      break;
    case TPicture::Cut:
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(8, 17), 3, 3);
      p.drawEllipse(QPointF(16, 17), 3, 3);
      p.drawLine(QPointF(9.5, 14.5), QPointF(16, 3));
      p.drawLine(QPointF(14.5, 14.5), QPointF(8, 3));
      break;
    case TPicture::Copy:
      page(QRectF(4, 3, 11, 13));
      page(QRectF(9, 8, 11, 13));
      break;
    case TPicture::Paste:
      p.setBrush(QColor(0xC0, 0x90, 0x50));
      p.drawRect(QRectF(4, 5, 14, 16));
      p.setBrush(ink);
      p.drawRect(QRectF(8, 3, 6, 4));
      page(QRectF(10, 10, 10, 11));
      break;
    case TPicture::Help: text("?", 17); break;
    case TPicture::Find: lens(QPointF(10, 10)); break;
    case TPicture::FindAgain:
      lens(QPointF(8, 9));
      p.drawLine(QPointF(15, 5), QPointF(21, 5));
      p.drawLine(QPointF(18, 2), QPointF(21, 5));
      p.drawLine(QPointF(18, 8), QPointF(21, 5));
      break;
    case TPicture::Replace: text("a\xE2\x86\x92" "b", 10); break;
    case TPicture::Comment: text("#", 16); break;
    case TPicture::Outdent:
    case TPicture::Indent:
      // Four rules at y = 5, 10, 15 and 20. For Indent the two middle rules start at x = 11,
      // leaving room for the arrow; for Outdent every rule starts at x = 4.
      for (int y : {5, 10, 15, 20}) p.drawLine(QPointF(picture == TPicture::Indent && y != 5 && y != 20 ? 11 : 4, y), QPointF(21, y));
      // Arrowhead with its tip at y = 12.5. Indent runs from x = 4 to a tip at x = 8, pointing
      // right; Outdent runs from x = 8 to a tip at x = 4, pointing left.
      p.drawLine(QPointF(picture == TPicture::Indent ? 4 : 8, 10), QPointF(picture == TPicture::Indent ? 8 : 4, 12.5));
      p.drawLine(QPointF(picture == TPicture::Indent ? 4 : 8, 15), QPointF(picture == TPicture::Indent ? 8 : 4, 12.5));
      break;
    case TPicture::Function: text("f()", 11); break;
    case TPicture::Pod: text("pod", 9); break;
    case TPicture::Sub: text("sub", 9); break;
  }
  return QIcon(pixmap);
}
}  // namespace

// services_ is declared before settingsFile_, so the moved-in settingsPath is already in place
// when settingsFile_ is built from it.
TEditWindow::TEditWindow(TEditWindowServices services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)), settingsFile_(services_.settingsPath) {
  setObjectName("EditWindow");
  setWindowTitle(QString::fromLatin1(kEditWindowCaption));
  // Without an injected prompter the window owns a TQtPrompter and points services_.prompter at
  // it. After this, every use goes through services_.prompter, which is then set.
  if (!services_.prompter) {
    ownPrompter_ = std::make_unique<TQtPrompter>(this);
    services_.prompter = ownPrompter_.get();
  }
  registry_ = std::make_unique<TRegistryStore>(services_.registryPath);
  PerlHighlighter.Name = "PerlHighlighter";
  PerlHighlighter.Registry = registry_.get();
  PerlHighlighter.Prompter = services_.prompter;

  // The editor is a child of the window, yet the destructor deletes it explicitly; see the
  // destructor.
  TextEditor = new TVizodiViduWidget(this);
  TextEditor->setObjectName("TextEditor");
  setCentralWidget(TextEditor);
  // Routes the editor's key presses through eventFilter, which runs menu keys while the window is
  // not active.
  TextEditor->installEventFilter(this);
  HandKeyboardBackOnClose(*this);
  BuildMenus();
  // Called after BuildMenus, so the menu bar it is given already holds the File, Edit and Help
  // menus.
  GiveKeysBackFromMenus(*menuBar());
  BuildToolBar();
  BuildPopupMenu();
  BuildStatusBar();
  resize(760, 560);
  // Runs after BuildStatusBar: FormCreate writes status panel 1, and SetStatusPanel dereferences
  // panels_ without a check. BuildPopupMenu also needs TextEditor to exist already.
  FormCreate();
}

TEditWindow::~TEditWindow() {
  // The components' panels and the editor go before the highlighter the editor is attached to.
  bracketHint_.reset();
  components_.reset();
  // The editor must go explicitly here. Leaving it to Qt's child clean-up would run it in
  // ~QWidget, after the PerlHighlighter member the editor is attached to is already destroyed.
  delete TextEditor;
  TextEditor = nullptr;
  ownHelp_.reset();
}

// What the window does at the end of its construction: the highlighter, the settings, the
// install folder, the editor's look and the registry styles.
void TEditWindow::FormCreate() {
  // If loading the highlighter's form data throws, the rest of this block is skipped and the error
  // is shown. Set-up goes on: the parser is still installed and the registry styles are still
  // tried.
  try {
    TReadOnlyMemoryStream property(PerlQuilleditParser());
    PerlHighlighter.LoadFromForm(property);
    PerlHighlighter.UseRegistry = true;
    PerlHighlighter.RegistryKey = kEditWindowRegistryKey;
    InstallQuoteLikeLexing(PerlHighlighter);
  } catch (const Exception& e) {
    ShowError(e.Message());
  }
  TVizodiVidu& c = TextEditor->Control();
  c.InstallNewParser(1, &PerlHighlighter);

  // A settings-file problem is reported, but the settings are still read, so the window starts
  // with whatever ReadInt and ReadText give.
  if (std::string problem = settingsFile_.Problem(); !problem.empty()) ShowError(problem);
  settings_ = ReadEditWindowSettings(settingsFile_);
  // The help file and the help window both depend on the install folder, so it is settled before
  // either.
  const TInstallFolder install = PrepareInstallFolder(settings_.mainDir);
  if (!install.refused.empty()) ShowError(install.refused);
  if (!install.seed.problem.empty()) ShowError(install.seed.problem);
  installFolder_ = install.path;
  helpFile_ = installFolder_ + "quillmate.hlp>proc1";
  // Only when no help service is injected: the window then owns a help window over the install
  // folder's "help/" pages. services_.help points into ownHelp_, so both must be released
  // together.
  if (!services_.help) {
    auto help = std::make_unique<THelpWindow>(installFolder_ + "help/");
    services_.help = help.get();
    ownHelp_ = std::move(help);
  }

  // The editor's look: Courier New at size 10, line numbers on, indent step 4.
  TFontAttributes font = c.GetFont();
  font.Name = "Courier New";
  font.Size = 10;
  c.SetFont(font);
  c.SetOptionBits(c.OptionBits() | smoLineNumbers, false);
  c.SetIndentStep(4);
  // A bad value is shown once; the stored styles stay. The store is never written here.
  PerlHighlighter.TryStylesFromRegistry();
  // The editor starts unmodified, whatever the set-up steps did to the flag. Panel 1 is cleared to
  // match.
  c.SetModified(false);
  SetStatusPanel(1, {});

  // Both change events go to one handler; the text-change event's two numbers are not used.
  c.OnChange = [this](TObject*) { TextEditorChange(); };
  c.OnTextChange = [this](TObject*, int32_t, int32_t) { TextEditorChange(); };
  // The editor's own print-selection request goes through the window's print-dialog path.
  c.OnPrintSelectionRequest = [this](TObject*) { PrintSelectionClick(); };
  HostComponents();
}

// ---- Menus, tool bar, status bar -----------------------------------------------------

QAction* TEditWindow::AddItem(QMenu* menu, const std::string& name, const char* text, const char* shortcut,
                            std::function<void()> run) {
  // The action's parent is the menu, so Qt deletes it with the menu.
  auto* action = new QAction(QString::fromLatin1(text), menu);
  action->setObjectName(QString::fromStdString(name));
  // A null or empty shortcut leaves the item without a key.
  if (shortcut && *shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
  // The callback is moved into the lambda; items that call components_ read it only when
  // triggered, so it may still be empty while the menus are built.
  connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
  menu->addAction(action);
  // Items are registered by name. A repeated name replaces the map entry, while the earlier action
  // stays in its menu.
  items_[name] = action;
  return action;
}

// PICTURE is cast straight to TPicture, so callers pass static_cast<int>(TPicture::...) values.
QAction* TEditWindow::AddButton(const std::string& name, const char* hint, int picture, std::function<void()> run) {
  auto* action = new QAction(ButtonIcon(static_cast<TPicture>(picture)), QString::fromLatin1(hint), SpeedBar_);
  action->setObjectName(QString::fromStdString(name));
  action->setToolTip(QString::fromLatin1(hint));
  connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
  SpeedBar_->addAction(action);
  buttons_[name] = action;
  return action;
}

// Returns null for an unknown name. The loops in BuildToolBar and BuildPopupMenu dereference the
// result unchecked, so the names they use must be registered.
QAction* TEditWindow::Item(const std::string& name) const {
  auto it = items_.find(name);
  return it == items_.end() ? nullptr : it->second;
}

QAction* TEditWindow::Button(const std::string& name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}

void TEditWindow::BuildMenus() {
  QMenuBar* bar = menuBar();
  FileMenu_ = bar->addMenu("&File");
  FileMenu_->setObjectName("FileMenu");
  AddItem(FileMenu_, "FileSave", "&Save", "Ctrl+S", [this] { FileSaveClick(); });
  AddItem(FileMenu_, "FileSaveAs", "Save &As...", nullptr, [this] { FileSaveAsClick(); });
  FileMenu_->addSeparator();
  AddItem(FileMenu_, "FileClose", "&Close", nullptr, [this] { FileCloseClick(); });

  EditMenu_ = bar->addMenu("&Edit");
  EditMenu_->setObjectName("EditMenu");
  // Each time the Edit menu opens, Cut and Copy are enabled or disabled to match the current
  // selection.
  connect(EditMenu_, &QMenu::aboutToShow, this, [this] { EditMenuClick(); });
  AddItem(EditMenu_, "EditUndo", "&Undo", "Ctrl+Z", [this] { EditUndoClick(); });
  EditMenu_->addSeparator();
  EditCut_ = AddItem(EditMenu_, "EditCut", "Cu&t", "Ctrl+X", [this] { EditCutClick(); });
  EditCopy_ = AddItem(EditMenu_, "EditCopy", "&Copy", "Ctrl+C", [this] { EditCopyClick(); });
  AddItem(EditMenu_, "EditPaste", "&Paste", "Ctrl+V", [this] { EditPasteClick(); });
  AddItem(EditMenu_, "EditDelete", "&Delete", nullptr, [this] { components_->EditDeleteClick(); });
  AddItem(EditMenu_, "EditSelectAll", "Sel&ect All", "Ctrl+A", [this] { SelectAllClick(); });
  EditMenu_->addSeparator();
  AddItem(EditMenu_, "EditFind", "&Find...", "Ctrl+F", [this] { components_->FindClick(); });
  AddItem(EditMenu_, "EditReplace", "&Replace...", "Ctrl+H", [this] { components_->ReplaceClick(); });
  AddItem(EditMenu_, "EditFindAgain", "Find &Again", "F3", [this] { components_->FindAgainClick(); });
  EditMenu_->addSeparator();
  AddItem(EditMenu_, "EditBlockIndent", "Block &Indent", "Ctrl+Shift+I", [this] { components_->BlockIndentClick(); });
  AddItem(EditMenu_, "EditBlockOutdent", "Block &Outdent", "Ctrl+Shift+U", [this] { components_->BlockOutdentClick(); });
  AddItem(EditMenu_, "EditToggleComment", "Toggle Co&mment", "Ctrl+3", [this] { components_->ToggleCommentClick(); });
  EditMenu_->addSeparator();
  AddItem(EditMenu_, "EditSubroutineNavigator", "&Subroutine Navigator...", "Ctrl+U",
          [this] { components_->SubroutineNavigatorClick(); });

  HelpMenu_ = bar->addMenu("&Help");
  HelpMenu_->setObjectName("HelpMenu");
  AddItem(HelpMenu_, "HelpContents", "&Help Topics...", nullptr, [this] { HelpContentsClick(); });
  AddItem(HelpMenu_, "HelpFaq", "&Frequently Asked Questions", nullptr, [this] { FaqClick(); });
  AddItem(HelpMenu_, "HelpPerlFunctions", "Perl &Built-in Function Reference...", nullptr,
          [this] { PerlFunctionReferenceClick(); });
}

void TEditWindow::BuildToolBar() {
  SpeedBar_ = addToolBar("SpeedBar");
  SpeedBar_->setObjectName("SpeedBar");
  SpeedBar_->setMovable(false);
  SpeedBar_->setIconSize(QSize(20, 20));
  AddButton("SaveButton", "Save", static_cast<int>(TPicture::Save), [this] { FileSaveClick(); });
  SpeedBar_->addSeparator();
  // Cut and Copy start disabled; TextEditorChange enables them once there is a selection. Paste
  // starts enabled.
  CutButton_ = AddButton("CutButton", "Cut|", static_cast<int>(TPicture::Cut), [this] { EditCutClick(); });
  CutButton_->setEnabled(false);
  CopyButton_ = AddButton("CopyButton", "Copy|", static_cast<int>(TPicture::Copy), [this] { EditCopyClick(); });
  CopyButton_->setEnabled(false);
  PasteButton_ = AddButton("PasteButton", "Paste|", static_cast<int>(TPicture::Paste), [this] { EditPasteClick(); });
  SpeedBar_->addSeparator();
  AddButton("HelpButton", "Quillmate Help", static_cast<int>(TPicture::Help), [this] { HelpContentsClick(); });
  AddButton("FindButton", "Find", static_cast<int>(TPicture::Find), [this] { components_->FindClick(); });
  AddButton("FindAgainButton", "Find Again", static_cast<int>(TPicture::FindAgain),
            [this] { components_->FindAgainClick(); });
  AddButton("ReplaceButton", "Replace", static_cast<int>(TPicture::Replace), [this] { components_->ReplaceClick(); });
  SpeedBar_->addSeparator();
  AddButton("CommentButton", "Toggle Comment", static_cast<int>(TPicture::Comment),
            [this] { components_->ToggleCommentClick(); });
  AddButton("OutdentButton", "Block Outdent", static_cast<int>(TPicture::Outdent),
            [this] { components_->BlockOutdentClick(); });
  AddButton("IndentButton", "Block Indent", static_cast<int>(TPicture::Indent),
            [this] { components_->BlockIndentClick(); });
  SpeedBar_->addSeparator();
  AddButton("FunctionReferenceButton", "Perl Function Reference", static_cast<int>(TPicture::Function), [this] { PerlFunctionReferenceClick(); });
  AddButton("SpeedButtonPod", "pod Viewer", static_cast<int>(TPicture::Pod), [this] { components_->PodViewerClick(); });
  AddButton("SubroutineButton", "Subroutine Navigator", static_cast<int>(TPicture::Sub),
            [this] { components_->SubroutineNavigatorClick(); });
  SpeedBar_->addSeparator();
  // A second button running the same Save as SaveButton.
  AddButton("SecondSaveButton", "Save", static_cast<int>(TPicture::Save), [this] { FileSaveClick(); });
  // The tool tip of "Cut|" and "Copy|" is the text before the bar.
  for (const char* name : {"CutButton", "CopyButton", "PasteButton"}) {
    QAction* a = Button(name);
    // Only the tool tip is trimmed: "Cut|" gives "Cut", "Paste|" gives "Paste".
    a->setToolTip(a->toolTip().section('|', 0, 0));
  }
}

void TEditWindow::BuildPopupMenu() {
  EditorPopupMenu_ = new QMenu(this);
  EditorPopupMenu_->setObjectName("EditorPopupMenu");
  QMenu* p = EditorPopupMenu_;
  AddItem(p, "PopupClose", "C&lose Window", nullptr, [this] { FileCloseClick(); });
  // This shortcut is set again in the loop below, which also restricts it to the menu widget.
  AddItem(p, "PopupSave", "&Save", nullptr, [this] { FileSaveClick(); })->setShortcut(QKeySequence("Ctrl+S"));
  AddItem(p, "PopupSaveAs", "Save &As", nullptr, [this] { FileSaveAsClick(); });
  p->addSeparator();
  AddItem(p, "PopupPerlFunctionHelp", "Perl Function &Help", "F1", [this] { components_->PerlFunctionHelpClick(); });
  AddItem(p, "PopupListFunctions", "List Perl F&unctions", "Ctrl+L",
          [this] { components_->ListFunctionsClick(); });
  p->addSeparator();
  AddItem(p, "PopupCut", "Cu&t", nullptr, [this] { EditCutClick(); });
  AddItem(p, "PopupCopy", "&Copy", nullptr, [this] { EditCopyClick(); });
  AddItem(p, "PopupPaste", "&Paste", nullptr, [this] { EditPasteClick(); });
  AddItem(p, "PopupSelectAll", "Sel&ect All", nullptr, [this] { SelectAllClick(); });
  p->addSeparator();
  AddItem(p, "PopupFind", "&Find", nullptr, [this] { components_->FindClick(); });
  AddItem(p, "PopupFindAgain", "Find A&gain...", nullptr, [this] { components_->FindAgainClick(); });
  AddItem(p, "PopupReplace", "&Replace...", nullptr, [this] { components_->ReplaceClick(); });
  AddItem(p, "PopupSubroutineNavigator", "Su&broutine Navigator...", nullptr,
          [this] { components_->SubroutineNavigatorClick(); });
  p->addSeparator();
  QMenu* toggle = p->addMenu("Toggle Boo&kmark");
  toggle->setObjectName("ToggleBookmark");
  QMenu* go = p->addMenu("Goto Book&mark");
  go->setObjectName("GotoBookmark");
  // Ten pairs, ToggleBookmark0 to 9 and GotoBookmark0 to 9. "&" before the digit makes that digit
  // the mnemonic, so it picks the bookmark while the submenu is open.
  for (int i = 0; i < 10; ++i) {
    const std::string text = "Bookmark &" + std::to_string(i);
    AddItem(toggle, "ToggleBookmark" + std::to_string(i), text.c_str(), nullptr,
            [this, i] { components_->BookmarkTogClick(i); });
    AddItem(go, "GotoBookmark" + std::to_string(i), text.c_str(), nullptr, [this, i] { components_->BookmarkGotoClick(i); });
  }
  AddItem(p, "PopupClearBookmarks", "Clear All B&ookmarks", nullptr, [this] { components_->ClearBookmarksClick(); });
  p->addSeparator();
  AddItem(p, "PopupPrint", "Pr&int...", nullptr, [this] { FilePrintClick(); });
  AddItem(p, "PopupPrintSelection", "Print Selectio&n...", nullptr, [this] { PrintSelectionClick(); });

  // The items that repeat a main-menu key show it; the main menu's item takes the key, so
  // that Qt never sees one key claimed twice.
  for (const auto& [popup, key] : std::initializer_list<std::pair<const char*, const char*>>{
           {"PopupSave", "Ctrl+S"},
           {"PopupSelectAll", "Ctrl+A"},
           {"PopupFind", "Ctrl+F"},
           {"PopupFindAgain", "F3"},
           {"PopupReplace", "Ctrl+H"},
           {"PopupSubroutineNavigator", "Ctrl+U"}}) {
    // Item is dereferenced unchecked, so every name in this list must have been added above.
    QAction* a = Item(popup);
    a->setShortcut(QKeySequence(QString::fromLatin1(key)));
    a->setShortcutContext(Qt::WidgetShortcut);  // the menu's own widget: never while it is closed
  }
  // The pop-up's own keys work in the editor while the menu is closed.
  for (const char* name : {"PopupPerlFunctionHelp", "PopupListFunctions"}) addAction(Item(name));

  // The pop-up opens at the place MenuPlace computes from the click point and the menu's size.
  // exec blocks until the menu closes.
  TextEditor->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(TextEditor, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { EditorPopupMenu_->exec(TextEditor->MenuPlace(at, EditorPopupMenu_->sizeHint())); });
}

void TEditWindow::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("StatusBar");
  bar->setSizeGripEnabled(true);
  // Three sunken panels, each a QLabel kept in panels_ by index.
  for (int i = 0; i < 3; ++i) {
    panels_[i] = new QLabel(bar);
    panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
    panels_[i]->setMinimumWidth(kPanelWidths[i]);
    panels_[i]->setFrameShape(QFrame::Panel);
    panels_[i]->setFrameShadow(QFrame::Sunken);
    bar->addWidget(panels_[i]);
  }
}

// INDEX must be 0, 1 or 2; there is no range check.
void TEditWindow::SetStatusPanel(int index, const QString& text) { panels_[index]->setText(text); }

QString TEditWindow::StatusPanel(int index) const { return panels_[index]->text(); }

// Panel 1 reads "MODIFIED" exactly while the editor's modified flag is set, and is empty
// otherwise.
void TEditWindow::ShowModified() {
  SetStatusPanel(1, TextEditor->Control().GetModified() ? QStringLiteral("MODIFIED") : QString());
}

// ---- Activation and changes ------------------------------------------------------------

void TEditWindow::changeEvent(QEvent* event) {
  // The base handler runs first. FormActivate runs only when the change leaves the window active,
  // not when it loses activation.
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

// Qt's shortcuts work in the active window only, but the window's focus widget gets the keys
// even while the window is not active (the pointer's window under X11 without a window
// manager): there the window's keys run their items themselves.
bool TEditWindow::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses on the editor while the window is inactive; everything else goes to the base
  // filter.
  if (watched == TextEditor && event->type() == QEvent::KeyPress && !isActiveWindow()) {
    const QKeySequence key(static_cast<QKeyEvent*>(event)->keyCombination());
    // items_ is a std::map, so items are tried in name order and the first enabled match wins.
    // Ctrl+S matches FileSave and PopupSave; PopupSave is WidgetShortcut and skipped, so FileSave
    // runs.
    for (const auto& [name, action] : items_)
      if (action->shortcutContext() != Qt::WidgetShortcut && action->isEnabled() && action->shortcut() == key) {
        action->trigger();
        // The key is consumed, so the editor does not also receive it.
        return true;
      }
  }
  return QMainWindow::eventFilter(watched, event);
}

// On activation, focus goes back to the editor and panel 1 is refreshed from the modified flag.
void TEditWindow::FormActivate() {
  FocusEditor();
  ShowModified();
}

void TEditWindow::FocusEditor() {
  // Does nothing while the editor is disabled or hidden.
  if (TextEditor->isEnabled() && TextEditor->isVisible()) TextEditor->setFocus();
}

void TEditWindow::TextEditorChange() {
  TVizodiVidu& c = TextEditor->Control();
  // An undo back to the saved text is no change any more; an empty text shows its caret's
  // place too ("Line: 1; Col: 1"), not the place before the edit that emptied it.
  ShowModified();
  // The Cut and Copy buttons follow the selection on every change; the Edit menu items are
  // refreshed separately, when the menu opens.
  const bool selected = c.GetSelLength() != 0;
  CutButton_->setEnabled(selected);
  CopyButton_->setEnabled(selected);
  // The line comes from CaretScriptLine and the column from the caret's character column, e.g.
  // "Line: 1; Col: 1" in an empty text.
  SetStatusPanel(0, QString("Line: %1; Col: %2").arg(CaretScriptLine(c)).arg(c.Caret().GetCharacterColumn()));
}

// Called on the Edit menu's aboutToShow, so its items match the selection at the moment it opens.
void TEditWindow::EditMenuClick() {
  const bool selected = TextEditor->Control().GetSelLength() != 0;
  EditCopy_->setEnabled(selected);
  EditCut_->setEnabled(selected);
}

void TEditWindow::EditUndoClick() { TextEditor->Control().Undo(); }

// Paste is enabled once something is cut or copied; no code of this window disables it again.
// Focus returns to the editor from the button or menu.
void TEditWindow::EditCutClick() {
  PasteButton_->setEnabled(true);
  TextEditor->Control().CutToClipboard();
  FocusEditor();
}

void TEditWindow::EditCopyClick() {
  PasteButton_->setEnabled(true);
  TextEditor->Control().CopyToClipboard();
  FocusEditor();
}

// Focus goes back to the editor after the paste, as after Cut and Copy.
void TEditWindow::EditPasteClick() {
  TextEditor->Control().PasteFromClipboard();
  FocusEditor();
}

// Selects the whole text, then returns focus to the editor.
void TEditWindow::SelectAllClick() {
  TextEditor->Control().SelectAll();
  FocusEditor();
}
