#include "ide/ui/main_window/ide_window.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "cgi/ui/cgi_wizard_form.h"
#include "debugger/ui/breakpoint_commands.h"
#include "debugger/ui/error_rows.h"
#include "debugger/ui/evaluation.h"
#include "debugger/ui/form_io.h"
#include "debugger/ui/mail_pane.h"
#include "debugger/ui/run_controller.h"
#include "debugger/ui/run_window.h"
#include "ide/documents/document_commands.h"
#include "ide/ui/documents/activation_binder.h"
#include "ide/ui/edit_components.h"
#include "ide/ui/main_window/artwork.h"
#include "ide/ui/main_window/ide_window_cgi.h"
#include "ide/ui/main_window/ide_window_tools.h"
#include "ide/ui/main_window/splash_form.h"
#include "ide/ui/options/form_options.h"
#include "platform/registry_store.h"
#include "platform/ui/keyboard_handback.h"
#include "platform/ui/menu_bar_keys.h"
#include "platform/ui/text_codec.h"
#include "platform/ui/qt_keys.h"

namespace {
constexpr const char* kRowProperty = "qmRow";  // the action's row of the command table
constexpr const char* kShortCutProperty = "qmShortCut";
constexpr const char* kEnabledProperty = "qmEnabled";

void SetEnabled(QAction* action, bool enabled) {
  action->setProperty(kEnabledProperty, enabled);
  action->setEnabled(enabled);
}

}  // namespace

TIdeWindow::TIdeWindow(TIdeWindowServices services, TSplashForm* splash, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)), splash_(splash), settingsFile_(services_.settingsPath) {
  setObjectName("IdeWindow");
  registry_ = std::make_unique<TRegistryStore>(services_.registryPath);
  PerlHighlighter.Registry = registry_.get();
  HtmlHighlighter.Registry = registry_.get();
  PerlHighlighter.Prompter = services_.prompter;
  HtmlHighlighter.Prompter = services_.prompter;
  glyphs_ = MakeEdGlyphs();
  BuildPages();
  std::array<ITabSheet*, kMaxDocuments> sheets{};
  for (int i = 0; i < kMaxDocuments; ++i) sheets[i] = pages_->ScriptSheet(i);
  state_ = std::make_unique<TIdeState>(sheets);
  BuildStatusBar();
  BuildCommands();
  qApp->installEventFilter(this);
  HandKeyboardBackOnClose(*this);
  GiveKeysBackFromMenus(*menuBar());
  // The settings and the install folder first: every part may read them as it is made.
  FormCreate();
  BuildParts();
  ConnectParts();
}

TIdeWindow::~TIdeWindow() {
  qApp->removeEventFilter(this);
  delete splash_.data();
  // The dialogs and windows of the parts go while the window they call is whole.
  delete cgiWizard_;
  delete cgi_;
  delete options_;
  // A run still going ends with its controller; the debugger's windows go before the editors.
  eval_.reset();
  breaks_.reset();
  run_.reset();
  tools_.reset();
  editing_.reset();
  activation_.reset();
  documents_.reset();
  // The editors go while the highlighters and the state they call are still there.
  pages_->Pages()->disconnect(this);
  for (TScriptEditorWidget* e : pages_->ScriptEditors()) {
    e->Control().OnChange = nullptr;
    e->Control().OnTextChange = nullptr;
  }
  delete takeCentralWidget();
}

// ---- The client area ------------------------------------------------------------------------------

void TIdeWindow::BuildPages() {
  auto* client = new QWidget(this);
  client->setObjectName("ClientArea");
  setCentralWidget(client);
  const size_t outputCeiling = services_.outputCeiling;
  pages_ = new TIdePages(*client, outputCeiling, outputCeiling ? std::min(kMailCeiling, outputCeiling) : kMailCeiling,
                         [](int image) { return TabIcon(image); });
  ButtonClosePane = new QPushButton("X", client);
  ButtonClosePane->setObjectName("ButtonClosePane");
  ButtonClosePane->setFixedSize(18, 18);
  ButtonClosePane->setToolTip("Close");
  ButtonClosePane->setFocusPolicy(Qt::NoFocus);
  connect(ButtonClosePane, &QPushButton::clicked, this, [this] { documents_->Close(); });
  client->installEventFilter(this);

  StartTimer = new QTimer(this);
  StartTimer->setObjectName("StartTimer");
  StartTimer->setInterval(kStartTimerInterval);
  StartTimer->setSingleShot(false);
  connect(StartTimer, &QTimer::timeout, this, &TIdeWindow::StartTimerTimer);

  PerlHighlighter.Name = "PerlHighlighter";
  HtmlHighlighter.Name = "HtmlHighlighter";
  // The scroll area hands its viewport's context-menu event to itself.
  for (TScriptEditorWidget* e : pages_->ScriptEditors()) e->setContextMenuPolicy(Qt::CustomContextMenu);
  setAcceptDrops(true);
  BuildInputPage();
}

// The close-pane button sits 5 pixels inside the tabs' right edge (the tabs span the client
// area; its layout places them and the error list).
void TIdeWindow::FormResize() {
  QWidget* client = centralWidget();
  if (!client) return;
  ButtonClosePane->move(client->width() - ButtonClosePane->width() - 5, 2);
  ButtonClosePane->raise();
}

void TIdeWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

std::string TIdeWindow::StatusPanel(int i) const { return EncodeText(panels_[i]->text()); }

void TIdeWindow::SetStatusPanel(int i, const std::string& text) {
  const QString t = DecodeText(text);
  if (panels_[i]->text() != t) panels_[i]->setText(t);
}

void TIdeWindow::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("StatusBar");
  bar->setSizeGripEnabled(true);
  const int widths[] = {160, 90, 0};
  for (int i = 0; i < 3; ++i) {
    panels_[i] = new QLabel(bar);
    panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
    panels_[i]->setFrameShape(QFrame::Panel);
    panels_[i]->setFrameShadow(QFrame::Sunken);
    panels_[i]->setContentsMargins(4, 0, 4, 0);
    if (widths[i]) panels_[i]->setMinimumWidth(widths[i]);
    bar->addWidget(panels_[i], widths[i] ? 0 : 1);
  }
}

// ---- Commands ---------------------------------------------------------------------------

void TIdeWindow::BuildCommands() {
  menuBar()->setObjectName("MainMenu");
  EditorPopupMenu_ = new QMenu(this);
  EditorPopupMenu_->setObjectName("EditorPopupMenu");
  menus_["EditorPopupMenu"] = EditorPopupMenu_;
  SpeedBar_ = new QToolBar(this);
  SpeedBar_->setObjectName("SpeedBar");
  SpeedBar_->setMovable(false);
  SpeedBar_->setFloatable(false);
  SpeedBar_->setIconSize(QSize(18, 18));
  SpeedBar_->setFixedHeight(31);
  SpeedBar_->setContextMenuPolicy(Qt::PreventContextMenu);
  addToolBar(Qt::TopToolBarArea, SpeedBar_);

  const std::span<const TCommandRow> rows = MainWindowCommands();
  for (size_t index = 0; index < rows.size(); ++index) {
    const TCommandRow& row = rows[index];
    const QString caption = DecodeText(row.caption);
    const QString name = QString::fromStdString(row.name);
    if (row.kind == TCommandKind::Button) {
      if (row.groupStart) SpeedBar_->addSeparator();
      auto* action = new QAction(ButtonIcon(row.name), DecodeText(HintTooltip(row.caption)), this);
      action->setObjectName(name);
      action->setToolTip(DecodeText(HintTooltip(row.caption)));
      action->setProperty(kRowProperty, static_cast<int>(index));
      SetEnabled(action, true);
      action->setVisible(row.visible);
      connect(action, &QAction::triggered, this, [this, &row] { RunCommand(row); });
      SpeedBar_->addAction(action);
      if (QWidget* b = SpeedBar_->widgetForAction(action)) {
        b->setObjectName(name);
        b->setFocusPolicy(Qt::NoFocus);
      }
      buttons_[row.name] = action;
      continue;
    }
    auto& items = row.place == TCommandPlace::MainMenu ? items_ : popupItems_;
    if (row.kind == TCommandKind::Menu) {
      if (row.place == TCommandPlace::PopupMenu && row.parent.empty()) {
        // EditorPopupMenu itself; its enabling handler runs where the pop-up is opened.
        EditorPopupMenu_->menuAction()->setProperty(kRowProperty, static_cast<int>(index));
        continue;
      }
      QMenu* menu = new QMenu(caption, this);
      menu->setObjectName(name);
      menus_[row.name] = menu;
      QAction* a = menu->menuAction();
      a->setObjectName(name);
      a->setProperty(kRowProperty, static_cast<int>(index));
      if (row.parent.empty()) {
        menuBar()->addMenu(menu);
      } else {
        QMenu* parentMenu = menus_.at(row.parent);
        if (row.groupStart) parentMenu->addSeparator();
        parentMenu->addMenu(menu);
      }
      if (row.handler != TCommandId::None) connect(menu, &QMenu::aboutToShow, this, [this, &row] { Execute(row); });
      items[row.name] = a;
      continue;
    }
    QMenu* parentMenu = menus_.at(row.parent);
    if (row.groupStart) parentMenu->addSeparator();
    auto* action = new QAction(caption, parentMenu);
    action->setObjectName(name);
    action->setProperty(kRowProperty, static_cast<int>(index));
    const TShortCut sc = row.ShortCutValue();
    action->setProperty(kShortCutProperty, int(sc));
    if (sc != scNone) {
      // Shown in the menu; the window routes the key itself (eventFilter).
      action->setShortcut(KeySequenceFromShortCut(sc));
      action->setShortcutContext(Qt::WidgetShortcut);
    }
    action->setVisible(row.visible);
    SetEnabled(action, true);
    connect(action, &QAction::triggered, this, [this, &row] { RunCommand(row); });
    parentMenu->addAction(action);
    items[row.name] = action;
  }
  // Menus themselves are always enabled.
  for (auto& [name, menu] : menus_) menu->menuAction()->setEnabled(true);
  // The clipboard buttons wait for a selection; Return to Subroutine Call for a jump.
  SetButtonEnabled(TCommandId::EditCutClick, false);
  SetButtonEnabled(TCommandId::EditCopyClick, false);
  SetPopupEnabled(TCommandId::ReturnToSubroutineCallClick, false);
}

const TCommandRow* TIdeWindow::RowOf(const QAction* action) const {
  const QVariant index = action ? action->property(kRowProperty) : QVariant();
  const std::span<const TCommandRow> rows = MainWindowCommands();
  if (!index.isValid() || index.toInt() < 0 || index.toInt() >= static_cast<int>(rows.size())) return nullptr;
  return &rows[static_cast<size_t>(index.toInt())];
}

bool TIdeWindow::ItemEnabled(const QAction* action) {
  const QVariant own = action->property(kEnabledProperty);
  return own.isValid() ? own.toBool() : action->isEnabled();
}

QAction* TIdeWindow::MenuItem(const std::string& name) const {
  auto it = items_.find(name);
  return it == items_.end() ? nullptr : it->second;
}
QAction* TIdeWindow::PopupItem(const std::string& name) const {
  auto it = popupItems_.find(name);
  return it == popupItems_.end() ? nullptr : it->second;
}
QAction* TIdeWindow::Button(const std::string& name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}
QMenu* TIdeWindow::Menu(const std::string& name) const {
  auto it = menus_.find(name);
  return it == menus_.end() ? nullptr : it->second;
}

QAction* TIdeWindow::MenuItem(TCommandId handler, int number) const {
  const TCommandRow* row = FindCommand(TCommandPlace::MainMenu, handler, number);
  return row ? MenuItem(row->name) : nullptr;
}
QAction* TIdeWindow::PopupItem(TCommandId handler, int number) const {
  const TCommandRow* row = FindCommand(TCommandPlace::PopupMenu, handler, number);
  return row ? PopupItem(row->name) : nullptr;
}
QAction* TIdeWindow::Button(TCommandId handler) const {
  const TCommandRow* row = FindCommand(TCommandPlace::SpeedBar, handler);
  return row ? Button(row->name) : nullptr;
}
QMenu* TIdeWindow::MenuHolding(TCommandPlace place, TCommandId handler) const {
  const TCommandRow* row = FindCommand(place, handler);
  if (!row) row = FindCommand(place, handler, 0);  // a numbered item: its first
  return row ? Menu(row->parent) : nullptr;
}

void TIdeWindow::SetItemEnabled(TCommandId handler, bool enabled) {
  if (QAction* a = MenuItem(handler)) SetEnabled(a, enabled);
}
void TIdeWindow::SetPopupEnabled(TCommandId handler, bool enabled) {
  if (QAction* a = PopupItem(handler)) SetEnabled(a, enabled);
}
void TIdeWindow::SetButtonEnabled(TCommandId handler, bool enabled) {
  if (QAction* a = Button(handler)) SetEnabled(a, enabled);
}

// Keys go as on the original platform: a shortcut of the focused editor's pop-up menu
// first, then the main menu, whose item acts only when its menu's enabling handler leaves
// it enabled. Keys that no item carries go on to the focused control.
bool TIdeWindow::DispatchShortCut(QWidget* target, TShortCut shortCut, const std::string& menu) {
  if (shortCut == scNone) return false;
  const bool inEditor = target && dynamic_cast<TScriptEditorWidget*>(target);
  auto matches = [&](QAction* a) { return a->property(kShortCutProperty).toInt() == shortCut; };
  if (inEditor) {
    for (auto& [name, a] : popupItems_)
      if (matches(a)) {
        if (!ItemEnabled(a)) break;
        RunCommand(*RowOf(a));
        return true;
      }
  }
  for (const TCommandRow& row : MainWindowCommands()) {
    if (row.place != TCommandPlace::MainMenu || row.kind != TCommandKind::Item) continue;
    QAction* a = MenuItem(row.name);
    if (!a || !matches(a)) continue;
    // The top menu holding the item, and its enabling handler.
    const TCommandRow* top = FindCommand(TCommandPlace::MainMenu, row.parent);
    while (top && !top->parent.empty()) top = FindCommand(TCommandPlace::MainMenu, top->parent);
    if (!menu.empty() && (!top || top->name != menu)) continue;
    if (top) Execute(*top);
    // The key is the menu's: a disabled item takes it and does nothing.
    if (ItemEnabled(a)) RunCommand(row);
    return true;
  }
  return false;
}

void TIdeWindow::SetItemShortCut(QAction* item, TShortCut key) {
  const TCommandRow* row = RowOf(item);
  const TCommandId handler = row ? row->handler : TCommandId::None;
  auto apply = [](QAction* a, TShortCut sc) {
    a->setProperty(kShortCutProperty, int(sc));
    a->setShortcut(sc == scNone ? QKeySequence() : KeySequenceFromShortCut(sc));
    a->setShortcutContext(Qt::WidgetShortcut);
  };
  if (key != scNone)
    for (auto* map : {&items_, &popupItems_})
      for (auto& [name, a] : *map) {
        const TCommandRow* other = RowOf(a);
        if (a != item && a->property(kShortCutProperty).toInt() == key && (!other || other->handler != handler))
          apply(a, scNone);
      }
  apply(item, key);
}

bool TIdeWindow::HasItemShortCut(TShortCut key) const {
  for (auto* map : {&items_, &popupItems_})
    for (auto& [name, a] : *map)
      if (a->property(kShortCutProperty).toInt() == key) return true;
  return false;
}

bool TIdeWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == centralWidget() && event->type() == QEvent::Resize) FormResize();
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && FormIO && w->window() == FormIO) return IOWindowKey(w, event);
    if (!w || w->window() != this) return false;
    // The key's first receiver only: the window's own focus widget, which gets the keys even
    // while the window is not the active one (the pointer's window under X11 without a window
    // manager, focus-follows-mouse desktops).
    if (w != (focusWidget() ? focusWidget() : this) && !(QApplication::focusWidget() == nullptr && w == this))
      return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const TShortCut sc = ShortCutFromEvent(*key);
    if (event->type() == QEvent::ShortcutOverride) {
      // Keep Qt's own shortcuts (the tab bar's Ctrl+Tab among them) from taking our keys.
      if (sc != scNone && (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0) {
        if (HasItemShortCut(sc)) {
          event->accept();
          return true;
        }
      }
      return false;
    }
    // A key that types text is text, whatever shortcut a settings file gave a menu item.
    if (!IsTypingKey(sc) && DispatchShortCut(w, sc)) return true;
  }
  if (event->type() == QEvent::KeyRelease) {
    if (auto* e = dynamic_cast<TScriptEditorWidget*>(watched); e && e->window() == this) ScriptEditorKeyUp();
  }
  return QMainWindow::eventFilter(watched, event);
}

bool TIdeWindow::IOWindowKey(QWidget* target, QEvent* event) {
  // The key's first receiver only, as in the main window.
  if (target != (FormIO->focusWidget() ? FormIO->focusWidget() : FormIO)) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const TShortCut sc = ShortCutFromEvent(*key);
  if (sc == scNone || IsTypingKey(sc)) return false;
  if (event->type() == QEvent::ShortcutOverride) {
    // The line edit's own keys (Ctrl+A, Ctrl+Z, ...) stay its own unless the menu has them.
    for (const TCommandRow& row : MainWindowCommands())
      if (row.place == TCommandPlace::MainMenu && row.parent == "RunDebugMenu")
        if (QAction* a = MenuItem(row.name); a && a->property(kShortCutProperty).toInt() == sc) {
          event->accept();
          return true;
        }
    return false;
  }
  return DispatchShortCut(target, sc, "RunDebugMenu");
}

void TIdeWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

// Files dropped on the window open as Open does: the first of them.
void TIdeWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TIdeWindow::dropEvent(QDropEvent* event) {
  std::vector<std::string> paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths.push_back(EncodePath(url.toLocalFile()));
  event->acceptProposedAction();
  if (!paths.empty()) documents_->FilesDropped(paths);
  TellSettingsFailure();
}

bool TIdeWindow::ClipboardHasText() const {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && data->hasText() && !data->text().isEmpty();
}
