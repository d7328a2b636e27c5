// quilledit's window: construction, menus, tool bar, status bar, activation and the editor's
// change handler. Files, closing, printing and help: main_form_files.cpp.
#include "editwin/ui/main_form.h"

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
#include "platform/ui/qt_prompter.h"

namespace {
// Minimum widths in pixels of the three status-bar panels, one per entry of panels_, read by index
// in BuildStatusBar; panel 0 later shows the caret position and panel 1 the modified mark.
constexpr int kPanelWidths[] = {100, 100, 50};

// Tool-bar pictures, drawn: no icon theme is needed.
enum class TPicture { Save, Cut, Copy, Paste, Help, Find, FindAgain, Replace, Comment, Outdent, Indent, Function, Pod, Sub };

// Draws each tool-bar picture by hand on a transparent 24 by 24 pixmap with antialiased strokes in
// one ink colour; the tool bar shows it at 20 by 20, so Qt scales it down. The helpers leave
// painter state behind (text its bold font, page a white brush, lens no brush), so every case that
// fills a shape sets its brush first. A value outside TPicture matches no case and gives a blank
// icon.
QIcon ButtonIcon(TPicture picture) {
  QPixmap pixmap(24, 24);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(0x20, 0x40, 0x80);
  p.setPen(QPen(ink, 1.5));
  // Centres a bold label of the given pixel size over the whole pixmap; the font stays set on the
  // painter after the call.
  auto text = [&](const char* t, int size) {
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(size);
    p.setFont(font);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QString::fromUtf8(t));
  };
  // A white page with an ink outline; in Copy the second page is drawn after the first, so it
  // covers the first page's lower right corner.
  auto page = [&](QRectF r) {
    p.setBrush(Qt::white);
    p.drawRect(r);
  };
  // A hollow lens of radius 5 around c; its handle starts at offset 3.5, about on the circle (5
  // divided by the square root of 2 is about 3.54), and runs out to offset 8.
  auto lens = [&](QPointF c) {
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 5, 5);
    p.drawLine(c + QPointF(3.5, 3.5), c + QPointF(8, 8));
  };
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
    // The board and clip are drawn first and the white page last, so the page lies over the
    // board's lower right.
    case TPicture::Paste:
      p.setBrush(QColor(0xC0, 0x90, 0x50));
      p.drawRect(QRectF(4, 5, 14, 16));
      p.setBrush(ink);
      p.drawRect(QRectF(8, 3, 6, 4));
      page(QRectF(10, 10, 10, 11));
      break;
    case TPicture::Help: text("?", 17); break;
    case TPicture::Find: lens(QPointF(10, 10)); break;
    // The lens moves left to make room for an arrow along y 5 from x 15 to 21, its head two
    // strokes meeting at the tip (21, 5).
    case TPicture::FindAgain:
      lens(QPointF(8, 9));
      p.drawLine(QPointF(15, 5), QPointF(21, 5));
      p.drawLine(QPointF(18, 2), QPointF(21, 5));
      p.drawLine(QPointF(18, 8), QPointF(21, 5));
      break;
    // The literal is split after the escapes because, written as one string, the "b" would be read
    // as one more hex digit of the last escape.
    case TPicture::Replace: text("a\xE2\x86\x92" "b", 10); break;
    case TPicture::Comment: text("#", 16); break;
    case TPicture::Outdent:
    case TPicture::Indent:
      // Four text lines at y 5, 10, 15 and 20; for Indent the two middle lines start at x 11 to
      // leave room for the arrow, for Outdent all start at x 4. The arrowhead is two strokes
      // meeting at y 12.5: Indent's run from x 4 to a tip at x 8, pointing right, Outdent's from x
      // 8 to a tip at x 4, pointing left.
      for (int y : {5, 10, 15, 20}) p.drawLine(QPointF(picture == TPicture::Indent && y != 5 && y != 20 ? 11 : 4, y), QPointF(21, y));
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

// Build order matters: the prompter and registry exist before the highlighter is pointed at them,
// the editor before the pop-up menu connects to it, and the status bar before FormCreate writes
// panel 1. settingsFile_ is made from services_.settingsPath after the services are moved in,
// which relies on services_ being declared before settingsFile_ in the class.
TMainForm::TMainForm(TEditWindowServices services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)), settingsFile_(services_.settingsPath) {
  setObjectName("MainForm");
  setWindowTitle(QString::fromLatin1(kEditWindowCaption));
  // With no prompter in the services the window makes its own, owned by ownPrompter_, so
  // services_.prompter is set from here on.
  if (!services_.prompter) {
    ownPrompter_ = std::make_unique<TQtPrompter>(this);
    services_.prompter = ownPrompter_.get();
  }
  registry_ = std::make_unique<TRegistryStore>(services_.registryPath);
  VizodiViduParser1.Name = "VizodiViduParser1";
  VizodiViduParser1.Registry = registry_.get();
  VizodiViduParser1.Prompter = services_.prompter;

  RichEdit1 = new TVizodiViduWidget(this);
  RichEdit1->setObjectName("RichEdit1");
  setCentralWidget(RichEdit1);
  // Key presses reaching the editor pass through eventFilter first.
  RichEdit1->installEventFilter(this);
  HandKeyboardBackOnClose(*this);
  BuildMenus();
  BuildToolBar();
  BuildPopupMenu();
  BuildStatusBar();
  resize(760, 560);
  // FormCreate runs last because it needs the editor and status panels; it also creates
  // components_, which many menu and button handlers use.
  FormCreate();
}

TMainForm::~TMainForm() {
  // The components' panels and the editor go before the highlighter the editor is attached to.
  bracketHint_.reset();
  // The hint was built on the components, so it goes first; the editor is then deleted here, ahead
  // of VizodiViduParser1, a member destroyed only after this body, and nulled so nothing later
  // reaches a deleted widget.
  components_.reset();
  delete RichEdit1;
  RichEdit1 = nullptr;
  // The help window FormCreate may have made goes last; services_.help can point at it until then.
  ownHelp_.reset();
}

// What the window does at the end of its construction: the highlighter, the settings, the
// install folder, the editor's look and the registry styles.
void TMainForm::FormCreate() {
  // A failure to load the stored table is shown and start-up goes on; ReadParserData resets the
  // parser to no tables and default settings on a damaged body, so the parser installed below is
  // then empty rather than half-loaded.
  try {
    TReadOnlyMemoryStream property(PerlQuilleditParser());
    VizodiViduParser1.LoadFromForm(property);
    VizodiViduParser1.UseRegistry = true;
    VizodiViduParser1.RegistryKey = kEditWindowRegistryKey;
    InstallQuoteLikeLexing(VizodiViduParser1);
  } catch (const Exception& e) {
    ShowError(e.Message());
  }
  TVizodiVidu& c = RichEdit1->Control();
  c.InstallNewParser(1, &VizodiViduParser1);

  // A settings-file problem is shown, but the settings are still read, so the window opens with
  // whatever ReadEditWindowSettings returns.
  if (std::string problem = settingsFile_.Problem(); !problem.empty()) ShowError(problem);
  settings_ = ReadEditWindowSettings(settingsFile_);
  // A problem preparing the install folder is likewise only shown; installFolder_ takes the
  // returned path either way, and the help file and help window paths are built from it.
  const TInstallFolder install = PrepareInstallFolder(settings_.mainDir);
  if (!install.seed.problem.empty()) ShowError(install.seed.problem);
  installFolder_ = install.path;
  helpFile_ = installFolder_ + "quillmate.hlp>proc1";
  // Only without a help window in the services does the window make one, kept in ownHelp_ and
  // pointed to by services_.help.
  if (!services_.help) {
    auto help = std::make_unique<THelpWindow>(installFolder_ + "help/");
    services_.help = help.get();
    ownHelp_ = std::move(help);
  }

  TFontAttributes font = c.GetFont();
  font.Name = "Courier New";
  font.Size = 10;
  c.SetFont(font);
  // Reads the current option bits through SM_OPTIONS and adds line numbers, so the other bits stay
  // as they were.
  c.SetOptionBits(static_cast<uint32_t>(c.Perform(SM_OPTIONS, 0, 0)) | smoLineNumbers, false);
  c.SetIndentStep(4);
  // A bad value is shown once; the stored styles stay. The store is never written here.
  VizodiViduParser1.TryStylesFromRegistry();
  // Clears the modified flag after the setup above and blanks panel 1, so the window opens
  // unmodified.
  c.SetModified(false);
  SetStatusPanel(1, {});

  // Both change events lead to one handler, which refreshes the buttons and status panels.
  c.OnChange = [this](TObject*) { RichEdit1Change(); };
  c.OnTextChange = [this](TObject*, int32_t, int32_t) { RichEdit1Change(); };
  c.OnPrintSelectionRequest = [this](TObject*) { PrintSelection1Click(); };
  // Until this call components_ is null, and the menu and button handlers use it without a check,
  // so none of them may run before this point.
  HostComponents();
}

// ---- Menus, tool bar, status bar -----------------------------------------------------

QAction* TMainForm::AddItem(QMenu* menu, const std::string& name, const char* text, const char* shortcut,
                            std::function<void()> run) {
  // Each item is parented to its menu and registered in items_ under NAME, where Item, the pop-up
  // setup and eventFilter look it up; a repeated name would replace the map entry while the
  // earlier action stays in its menu. A null or empty SHORTCUT leaves the item without a key.
  auto* action = new QAction(QString::fromLatin1(text), menu);
  action->setObjectName(QString::fromStdString(name));
  if (shortcut && *shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
  // The handler is moved into the connection, so it lives as long as the action.
  connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
  menu->addAction(action);
  items_[name] = action;
  return action;
}

// Like AddItem, for the tool bar: PICTURE is a TPicture passed as int, HINT is both text and tool
// tip, and the action goes into buttons_, which eventFilter does not search.
QAction* TMainForm::AddButton(const std::string& name, const char* hint, int picture, std::function<void()> run) {
  auto* action = new QAction(ButtonIcon(static_cast<TPicture>(picture)), QString::fromLatin1(hint), SpeedBar_);
  action->setObjectName(QString::fromStdString(name));
  action->setToolTip(QString::fromLatin1(hint));
  connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
  SpeedBar_->addAction(action);
  buttons_[name] = action;
  return action;
}

// Item and Button answer null for a name never added; the setup code below dereferences their
// results directly, so every name it passes must have been added earlier.
QAction* TMainForm::Item(const std::string& name) const {
  auto it = items_.find(name);
  return it == items_.end() ? nullptr : it->second;
}

QAction* TMainForm::Button(const std::string& name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}

void TMainForm::BuildMenus() {
  QMenuBar* bar = menuBar();
  File1_ = bar->addMenu("&File");
  File1_->setObjectName("File1");
  AddItem(File1_, "Save1", "&Save", "Ctrl+S", [this] { Save1Click(); });
  AddItem(File1_, "SaveAs1", "Save &As...", nullptr, [this] { SaveAs1Click(); });
  File1_->addSeparator();
  AddItem(File1_, "Close1", "&Close", nullptr, [this] { Close1Click(); });

  Edit1_ = bar->addMenu("&Edit");
  Edit1_->setObjectName("Edit1");
  // Before the Edit menu opens, Cut and Copy are enabled from the current selection; their actions
  // are kept in EditCut_ and EditCopy_ for that.
  connect(Edit1_, &QMenu::aboutToShow, this, [this] { EditMenuClick(); });
  AddItem(Edit1_, "EditUndo", "&Undo", "Ctrl+Z", [this] { EditUndoClick(); });
  Edit1_->addSeparator();
  EditCut_ = AddItem(Edit1_, "EditCut", "Cu&t", "Ctrl+X", [this] { EditCutClick(); });
  EditCopy_ = AddItem(Edit1_, "EditCopy", "&Copy", "Ctrl+C", [this] { EditCopyClick(); });
  AddItem(Edit1_, "EditPaste", "&Paste", "Ctrl+V", [this] { EditPasteClick(); });
  AddItem(Edit1_, "EditDelete", "&Delete", nullptr, [this] { components_->EditDeleteClick(); });
  AddItem(Edit1_, "SelectAll1", "Sel&ect All", "Ctrl+A", [this] { SelectAll1Click(); });
  Edit1_->addSeparator();
  AddItem(Edit1_, "Find1", "&Find...", "Ctrl+F", [this] { components_->Find1Click(); });
  AddItem(Edit1_, "Replace1", "&Replace...", "Ctrl+H", [this] { components_->Replace1Click(); });
  AddItem(Edit1_, "FindAgain1", "Find &Again", "F3", [this] { components_->FindAgain1Click(); });
  Edit1_->addSeparator();
  AddItem(Edit1_, "BlockIndent1", "Block &Indent", "Ctrl+Shift+I", [this] { components_->BlockIndent1Click(); });
  AddItem(Edit1_, "BlockOutdent1", "Block &Outdent", "Ctrl+Shift+U", [this] { components_->BlockOutdent1Click(); });
  AddItem(Edit1_, "ToggleComment1", "Toggle Co&mment", "Ctrl+3", [this] { components_->ToggleComment1Click(); });
  Edit1_->addSeparator();
  AddItem(Edit1_, "BookmarkallSubroutines1", "&Subroutine Navigator...", "Ctrl+U",
          [this] { components_->SubroutineNavigator1Click(); });

  Help1_ = bar->addMenu("&Help");
  Help1_->setObjectName("Help1");
  AddItem(Help1_, "HelpContents", "&Help Topics...", nullptr, [this] { HelpTopics1Click(); });
  AddItem(Help1_, "FAQ1", "&Frequently Asked Questions", nullptr, [this] { Faq1Click(); });
  AddItem(Help1_, "PerlBuiltinFunctionReference1", "Perl &Built-in Function Reference...", nullptr,
          [this] { PerlReference1Click(); });
}

// Cut and Copy start disabled until RichEdit1Change sees a selection, while Paste starts enabled;
// Save appears twice, at both ends, running the same handler.
void TMainForm::BuildToolBar() {
  SpeedBar_ = addToolBar("SpeedBar");
  SpeedBar_->setObjectName("SpeedBar");
  SpeedBar_->setMovable(false);
  SpeedBar_->setIconSize(QSize(20, 20));
  AddButton("SaveButton", "Save", static_cast<int>(TPicture::Save), [this] { Save1Click(); });
  SpeedBar_->addSeparator();
  CutButton_ = AddButton("CutButton", "Cut|", static_cast<int>(TPicture::Cut), [this] { EditCutClick(); });
  CutButton_->setEnabled(false);
  CopyButton_ = AddButton("CopyButton", "Copy|", static_cast<int>(TPicture::Copy), [this] { EditCopyClick(); });
  CopyButton_->setEnabled(false);
  PasteButton_ = AddButton("PasteButton", "Paste|", static_cast<int>(TPicture::Paste), [this] { EditPasteClick(); });
  SpeedBar_->addSeparator();
  AddButton("SpeedButton6", "Quillmate Help", static_cast<int>(TPicture::Help), [this] { HelpTopics1Click(); });
  AddButton("SpeedButton7", "Find", static_cast<int>(TPicture::Find), [this] { components_->Find1Click(); });
  AddButton("SpeedButton12", "Find Again", static_cast<int>(TPicture::FindAgain),
            [this] { components_->FindAgain1Click(); });
  AddButton("SpeedButton18", "Replace", static_cast<int>(TPicture::Replace), [this] { components_->Replace1Click(); });
  SpeedBar_->addSeparator();
  AddButton("SpeedButton13", "Toggle Comment", static_cast<int>(TPicture::Comment),
            [this] { components_->ToggleComment1Click(); });
  AddButton("SpeedButton14", "Block Outdent", static_cast<int>(TPicture::Outdent),
            [this] { components_->BlockOutdent1Click(); });
  AddButton("SpeedButton15", "Block Indent", static_cast<int>(TPicture::Indent),
            [this] { components_->BlockIndent1Click(); });
  SpeedBar_->addSeparator();
  AddButton("SpeedButton17", "Perl Function Reference", static_cast<int>(TPicture::Function), [this] { PerlReference1Click(); });
  AddButton("SpeedButtonPod", "pod Viewer", static_cast<int>(TPicture::Pod), [this] { components_->PODViewer1Click(); });
  AddButton("SpeedButton21", "Subroutine Navigator", static_cast<int>(TPicture::Sub),
            [this] { components_->SubroutineNavigator1Click(); });
  SpeedBar_->addSeparator();
  AddButton("SpeedButton1", "Save", static_cast<int>(TPicture::Save), [this] { Save1Click(); });
  // The tool tip of "Cut|" and "Copy|" is the text before the bar.
  for (const char* name : {"CutButton", "CopyButton", "PasteButton"}) {
    QAction* a = Button(name);
    // Keeps the text before the first bar: "Cut|" becomes "Cut" and "Paste|" becomes "Paste"; the
    // action's text keeps the bar.
    a->setToolTip(a->toolTip().section('|', 0, 0));
  }
}

void TMainForm::BuildPopupMenu() {
  PopupMenu1_ = new QMenu(this);
  PopupMenu1_->setObjectName("PopupMenu1");
  QMenu* p = PopupMenu1_;
  AddItem(p, "PopupClose", "C&lose Window", nullptr, [this] { Close1Click(); });
  AddItem(p, "PopupSave", "&Save", nullptr, [this] { Save1Click(); })->setShortcut(QKeySequence("Ctrl+S"));
  AddItem(p, "PopupSaveAs", "Save &As", nullptr, [this] { SaveAs1Click(); });
  p->addSeparator();
  AddItem(p, "PerlFunctionHelp1", "Perl Function &Help", "F1", [this] { components_->PerlFunctionHelp1Click(); });
  AddItem(p, "ListFunctionsKeywords1", "List Perl F&unctions", "Ctrl+L",
          [this] { components_->ListFunctionsKeywords1Click(); });
  p->addSeparator();
  AddItem(p, "PopupCut", "Cu&t", nullptr, [this] { EditCutClick(); });
  AddItem(p, "PopupCopy", "&Copy", nullptr, [this] { EditCopyClick(); });
  AddItem(p, "PopupPaste", "&Paste", nullptr, [this] { EditPasteClick(); });
  AddItem(p, "PopupSelectAll", "Sel&ect All", nullptr, [this] { SelectAll1Click(); });
  p->addSeparator();
  AddItem(p, "PopupFind", "&Find", nullptr, [this] { components_->Find1Click(); });
  AddItem(p, "PopupFindAgain", "Find A&gain...", nullptr, [this] { components_->FindAgain1Click(); });
  AddItem(p, "PopupReplace", "&Replace...", nullptr, [this] { components_->Replace1Click(); });
  AddItem(p, "SubroutineNavigator1", "Su&broutine Navigator...", nullptr,
          [this] { components_->SubroutineNavigator1Click(); });
  p->addSeparator();
  QMenu* toggle = p->addMenu("Toggle Boo&kmark");
  toggle->setObjectName("ToggleBookmark");
  QMenu* go = p->addMenu("Goto Book&mark");
  go->setObjectName("GotoBookmark");
  // Ten bookmarks, 0 to 9: each pair of items captures its own index by value, and the "&" before
  // the digit makes it the accelerator, so "Bookmark &3" is chosen with 3 inside its sub-menu.
  for (int i = 0; i < 10; ++i) {
    const std::string text = "Bookmark &" + std::to_string(i);
    AddItem(toggle, "ToggleBookmark" + std::to_string(i), text.c_str(), nullptr,
            [this, i] { components_->BookmarkTogClick(i); });
    AddItem(go, "GotoBookmark" + std::to_string(i), text.c_str(), nullptr, [this, i] { components_->BookmarkGotoClick(i); });
  }
  AddItem(p, "ClearAllBookmarks1", "Clear All B&ookmarks", nullptr, [this] { components_->ClearallBookmarks1Click(); });
  p->addSeparator();
  AddItem(p, "PopupPrint", "Pr&int...", nullptr, [this] { Print1Click(); });
  AddItem(p, "PopupPrintSelection", "Print Selectio&n...", nullptr, [this] { PrintSelection1Click(); });

  // The items that repeat a main-menu key show it; the main menu's item takes the key, so
  // that Qt never sees one key claimed twice.
  for (const auto& [popup, key] : std::initializer_list<std::pair<const char*, const char*>>{
           {"PopupSave", "Ctrl+S"},
           {"PopupSelectAll", "Ctrl+A"},
           {"PopupFind", "Ctrl+F"},
           {"PopupFindAgain", "F3"},
           {"PopupReplace", "Ctrl+H"},
           {"SubroutineNavigator1", "Ctrl+U"}}) {
    // Each name must have been added above, as Item returns null otherwise; the main-menu item
    // with the same key keeps its default context, so eventFilter, which skips widget-context
    // items, runs only that one.
    QAction* a = Item(popup);
    a->setShortcut(QKeySequence(QString::fromLatin1(key)));
    a->setShortcutContext(Qt::WidgetShortcut);  // the menu's own widget: never while it is closed
  }
  // The pop-up's own keys work in the editor while the menu is closed.
  for (const char* name : {"PerlFunctionHelp1", "ListFunctionsKeywords1"}) addAction(Item(name));

  // Right clicks in the editor open the pop-up at the pointer, mapped from the editor's viewport
  // to screen coordinates; exec blocks until the menu closes.
  RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(RichEdit1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1_->exec(RichEdit1->viewport()->mapToGlobal(at)); });
}

// Three sunken panels; the loop bound, the size of kPanelWidths and the indices given to
// SetStatusPanel all assume three.
void TMainForm::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("StatusBar");
  bar->setSizeGripEnabled(true);
  for (int i = 0; i < 3; ++i) {
    panels_[i] = new QLabel(bar);
    panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
    panels_[i]->setMinimumWidth(kPanelWidths[i]);
    panels_[i]->setFrameShape(QFrame::Panel);
    panels_[i]->setFrameShadow(QFrame::Sunken);
    bar->addWidget(panels_[i]);
  }
}

// The index is not checked: only 0, 1 and 2 are valid.
void TMainForm::SetStatusPanel(int index, const QString& text) { panels_[index]->setText(text); }

QString TMainForm::StatusPanel(int index) const { return panels_[index]->text(); }

// Panel 1 shows "MODIFIED" while the editor's modified flag is set and is blank otherwise.
void TMainForm::ShowModified() {
  SetStatusPanel(1, RichEdit1->Control().GetModified() ? QStringLiteral("MODIFIED") : QString());
}

// ---- Activation and changes ------------------------------------------------------------

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Only the change that makes the window active runs FormActivate; losing activation gets Qt's
  // default handling alone.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

// Qt's shortcuts work in the active window only, but the window's focus widget gets the keys
// even while the window is not active (the pointer's window under X11 without a window
// manager): there the window's keys run their items themselves.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // The first item found in items_ that has the pressed combination as its key, is enabled and is
  // not a widget-context pop-up copy is triggered and the key swallowed; otherwise the key goes on
  // to the editor. Ctrl+S while inactive, for example, runs Save1, not PopupSave. Tool-bar buttons
  // are not searched.
  if (watched == RichEdit1 && event->type() == QEvent::KeyPress && !isActiveWindow()) {
    const QKeySequence key(static_cast<QKeyEvent*>(event)->keyCombination());
    for (const auto& [name, action] : items_)
      if (action->shortcutContext() != Qt::WidgetShortcut && action->isEnabled() && action->shortcut() == key) {
        action->trigger();
        return true;
      }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMainForm::FormActivate() {
  // Activation moves focus to the editor and refreshes panel 1.
  FocusEditor();
  ShowModified();
}

void TMainForm::FocusEditor() {
  // Focus moves only to an editor that is enabled and shown; otherwise it stays where it is.
  if (RichEdit1->isEnabled() && RichEdit1->isVisible()) RichEdit1->setFocus();
}

void TMainForm::RichEdit1Change() {
  TVizodiVidu& c = RichEdit1->Control();
  // With empty text nothing is refreshed: the buttons and panels keep what the last non-empty
  // change left.
  if (c.GetTextLen() == 0) return;
  const bool selected = c.GetSelLength() != 0;
  CutButton_->setEnabled(selected);
  CopyButton_->setEnabled(selected);
  // Panel 0 reads, for example, "Line: 12; Col: 5": the script line from CaretScriptLine and the
  // caret's character column.
  SetStatusPanel(0, QString("Line: %1; Col: %2").arg(CaretScriptLine(c)).arg(c.Caret().GetCharacterColumn()));
  ShowModified();
}

// Runs as the Edit menu is about to show and sets only the menu items; the tool-bar buttons follow
// RichEdit1Change.
void TMainForm::EditMenuClick() {
  const bool selected = RichEdit1->Control().GetSelLength() != 0;
  EditCopy_->setEnabled(selected);
  EditCut_->setEnabled(selected);
}

// Undo goes through the editor's message interface with EM_UNDO and both parameters zero.
void TMainForm::EditUndoClick() { RichEdit1->Control().Perform(EM_UNDO, 0, 0); }

void TMainForm::EditCutClick() {
  // Paste is enabled before the clipboard call whether or not anything is selected; focus then
  // returns to the editor so typing goes on there after a menu or button click.
  PasteButton_->setEnabled(true);
  RichEdit1->Control().CutToClipboard();
  FocusEditor();
}

void TMainForm::EditCopyClick() {
  PasteButton_->setEnabled(true);
  RichEdit1->Control().CopyToClipboard();
  FocusEditor();
}

void TMainForm::EditPasteClick() {
  // Pasting and selecting all also hand focus back to the editor afterwards.
  RichEdit1->Control().PasteFromClipboard();
  FocusEditor();
}

void TMainForm::SelectAll1Click() {
  RichEdit1->Control().SelectAll();
  FocusEditor();
}
