// The Options dialog and the editor options dialog through the real main window: Tools |
// Options, the keyboard styles of the debugger commands with the real perl, the help's way
// to the Locations page, and the settings file as the dialog leaves it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <map>
#include <cctype>
#include <set>

#include "debugger/ui/run_controller.h"
#include "editor/control/caret_control.h"
#include "highlighter/ui/options_dialog.h"
#include "ide/state/key_mapping_styles.h"
#include "ide/main_window_commands.h"
#include "ide/help/perl_documentation.h"
#include "ide/ui/options/form_options.h"
#include "ide_window_fixture.h"
#include "platform/key_codes.h"
#include "platform/shortcut.h"
#include "platform/ui/qt_keys.h"
#include "support/screen_check.h"

namespace {
class IdeWindowOptions : public ::testing::Test, public IdeWindowFixture {
 protected:
  TFormOptions& Dialog() { return form->FormOptions(); }
  // Opens Tools | Options and runs SCRIPT in it; a dialog the script leaves open is cancelled.
  void Options(const std::function<void(TFormOptions&)>& script, const char* item = "ToolsOptions") {
    QTimer::singleShot(0, [this, script] {
      script(Dialog());
      if (Dialog().isVisible()) Dialog().reject();
    });
    form->MenuItem(item)->trigger();
    // The window is active again, as the window manager makes it after a modal dialog.
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
  }
  // The editor options dialog, once it shows, runs SCRIPT; left open, it is cancelled.
  static void WhenEditorOptionsShow(const std::function<void(TOptionsDialog&)> script) {
    QTimer::singleShot(0, [script] {
      auto* dialog = qobject_cast<TOptionsDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      script(*dialog);
      if (dialog->isVisible()) dialog->reject();
    });
  }
  void ChooseStyle(int style) {
    Options([style](TFormOptions& d) {
      d.ComboBoxKeys->setCurrentIndex(style);
      d.ButtonOK->click();
    });
  }
  QAction* Item(const TCommandRow& row) const {
    return row.place == TCommandPlace::MainMenu ? form->MenuItem(row.name) : form->PopupItem(row.name);
  }
  // Every menu and pop-up item's shortcut, by name.
  std::map<std::string, QKeySequence> Shortcuts() const {
    std::map<std::string, QKeySequence> keys;
    for (const TCommandRow& row : MainWindowCommands())
      if (row.kind == TCommandKind::Item) keys[row.name] = Item(row)->shortcut();
    return keys;
  }
  // The keys of keyboard STYLE that more than one command carries.
  std::set<std::string> SharedKeys(int style) const {
    std::set<QKeySequence> keys;
    for (const TKeyMappingItem& item : KeyMappingFor(style)) keys.insert(KeySequenceFromShortCut(item.Key));
    std::map<QKeySequence, std::set<TCommandId>> handlers;
    for (const TCommandRow& row : MainWindowCommands())
      if (row.kind == TCommandKind::Item && keys.count(Item(row)->shortcut()))
        handlers[Item(row)->shortcut()].insert(row.handler);
    std::set<std::string> shared;
    for (const auto& [key, names] : handlers)
      if (names.size() > 1) shared.insert(key.toString().toStdString());
    return shared;
  }
  // The value of KEY in section Settings of the file as it is now.
  std::string IniValue(const std::string& key) const {
    const std::string ini = Ini(), line = "\n" + key + "=";
    const size_t at = ini.find(line);
    if (at == std::string::npos) return "<absent>";
    const size_t from = at + line.size();
    return ini.substr(from, ini.find('\n', from) - from);
  }
};

bool SameSettings(const TSettings& a, const TSettings& b) {
  for (const TSettingKey& key : SettingKeys())
    if (key.intField ? a.*key.intField != b.*key.intField : a.*key.textField != b.*key.textField) return false;
  return true;
}
}  // namespace

TEST_F(IdeWindowOptions, CancelChangesNeitherTheFileNorAVariable) {
  StartForRuns("tutor=1\nkeymap=0\nheader_line=#!/usr/bin/perl\nexteditor=gvim\n");
  const std::string before = Ini();
  const TSettings values = form->State().settings;
  const auto keys = Shortcuts();
  Options([](TFormOptions& d) {
    d.EditPerl->setText("/x/perl");
    d.EditExtEditor->clear();
    d.EditHeaderLine->setText("#!/opt/perl");
    d.AutoIndentBrackets->setChecked(false);
    d.CheckBoxDebug->setChecked(false);
    d.MarginSelects->setChecked(true);
    d.ComboBoxKeys->setCurrentIndex(1);
    d.ButtonCancel->click();
  });
  EXPECT_EQ(Ini(), before);
  EXPECT_TRUE(SameSettings(form->State().settings, values));
  EXPECT_TRUE(form->State().runChoices.integratedDebugging);
  EXPECT_EQ(Shortcuts(), keys);
  EXPECT_TRUE(form->Button("SpeedButtonExtEdit")->isVisible());
  EXPECT_TRUE(prompter.Asked().empty());
}

// A keyboard style that is none of the three is refused at start-up with a message naming it;
// the default style is used and shown in the Options, whose Ok stores nothing the user did
// not change.
TEST_F(IdeWindowOptions, AStoredKeyboardStyleOfNoneIsRefusedAndTheDefaultUsed) {
  StartForRuns();
  const auto styleOne = [this] {
    ChooseStyle(1);
    return Shortcuts();
  }();
  for (const char* keymap : {"99", "3", "-1"}) {
    SCOPED_TRACE(keymap);
    ASSERT_TRUE(Close());
    prompter.AnswerMessage(mrOk);
    WriteIni(std::string("tutor=1\nkeymap=") + keymap + "\n");
    Start();
    ASSERT_EQ(prompter.Pending(), 0u);
    EXPECT_EQ(prompter.Messages().back().Text, "The keyboard mapping style " + std::string(keymap) + " (keymap) in " +
                                                   IniPath() + " is not one of 0 to 2; Quillmate uses its default style 1.");
    EXPECT_EQ(form->State().settings.keymap, 1);
    EXPECT_EQ(Shortcuts(), styleOne);
    Options([](TFormOptions& d) {
      EXPECT_EQ(d.ComboBoxKeys->currentIndex(), 1);
      d.ButtonOK->click();
    });
    // Ok leaves the file's value as the user wrote it: it changed nothing (it stored -1).
    EXPECT_EQ(IniValue("keymap"), keymap);
    EXPECT_EQ(form->State().settings.keymap, 1);
  }
}

TEST_F(IdeWindowOptions, OkWritesEachKeyInItsForm) {
  StartForRuns("tutor=1\nkeymap=0\nheader_line=#!/usr/bin/perl\nautoindent=2\n");
  Options([](TFormOptions& d) {
    EXPECT_TRUE(d.AutoIndentBrackets->isChecked());
    d.AutoIndentBrackets->setChecked(false);
    d.EditHeaderLine->setText("#!/opt/perl -w");
    d.EditMailProg->setText("/usr/sbin/sendmail -t");
    d.CheckLowPriority->setChecked(true);
    d.CheckBoxUnixSave->setChecked(false);
    d.MarginSelects->setChecked(true);
    d.ButtonOK->click();
  });
  const TSettings& s = form->State().settings;
  struct Case {
    const char* key;
    std::string value;
  };
  for (const Case& c : {Case{"autoindent", "0"}, Case{"header", "#!/usr/bin/perl"}, Case{"header_line", "#!/opt/perl -w"},
                        Case{"mail prog", "/usr/sbin/sendmail -t"}, Case{"lowprio", "1"}, Case{"unixsave", "0"},
                        Case{"marginstyle", "1"}, Case{"movbracks", "1"}, Case{"intvars", "1"},
                        Case{"keymap", "0"}})
    EXPECT_EQ(IniValue(c.key), c.value) << c.key;
  EXPECT_EQ(s.autoindent, 0);
  EXPECT_EQ(s.header, "#!/usr/bin/perl");
  EXPECT_EQ(s.headerLine, "#!/opt/perl -w");
  EXPECT_EQ(s.marginstyle, 1);

  // Ticked: 2, and the active editor indents with tabs, not to the column.
  Options([](TFormOptions& d) {
    d.AutoIndentBrackets->setChecked(true);
    d.ButtonOK->click();
  });
  EXPECT_EQ(IniValue("autoindent"), "2");
  EXPECT_EQ(IniValue("header"), "#!/opt/perl -w");
  const uint32_t options = Editor().Settings().Options;
  EXPECT_NE(options & smoUseTAB, 0u);
  EXPECT_EQ(options & smoTabToColumn, 0u);
  EXPECT_EQ(form->focusWidget(), form->ScriptEditor(0));
}

TEST_F(IdeWindowOptions, StyleOneMovesRunToF5AndTheBreakpointToF9AndStyleZeroRestores) {
  StartForRuns("tutor=1\nkeymap=0\n");
  const auto table = Shortcuts();
  ChooseStyle(1);
  EXPECT_EQ(IniValue("keymap"), "1");
  EXPECT_EQ(form->MenuItem("RunContinue")->shortcut(), QKeySequence(Qt::Key_F5));
  EXPECT_EQ(form->PopupItem("PopupRunContinue")->shortcut(), QKeySequence(Qt::Key_F5));
  EXPECT_EQ(form->MenuItem("RunToggleBreakpoint")->shortcut(), QKeySequence(Qt::Key_F9));
  EXPECT_EQ(form->PopupItem("PopupToggleBreakpoint")->shortcut(), QKeySequence(Qt::Key_F9));
  EXPECT_EQ(form->MenuItem("RunStopReset")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F5));
  EXPECT_TRUE(SharedKeys(1).empty()) << ::testing::PrintToString(SharedKeys(1));

  // F9 toggles the breakpoint, F5 runs to it and on to the end.
  Script("my $x = 20;\n$x++;\nprint \"x=$x\\n\";\n");
  CaretTo(2);
  Key(Qt::Key_F9);
  ASSERT_EQ(form->State().documents.Record(0)->breakpoints.Count(), 1);
  EXPECT_TRUE(Editor().LineHasGlyph(dgBreakpoint, 2));
  Key(Qt::Key_F5);
  ASSERT_TRUE(PausedAt(2)) << form->StatusPanel(2);
  Key(Qt::Key_F5);
  ASSERT_TRUE(Finished());
  EXPECT_NE(Output().find("x=21"), std::string::npos) << Output();

  // Style 0 gives every item the key the menus were built with.
  ChooseStyle(0);
  EXPECT_EQ(IniValue("keymap"), "0");
  EXPECT_EQ(Shortcuts(), table);
  Pages()->setCurrentIndex(0);
  CaretTo(2);
  Key(Qt::Key_F5);
  EXPECT_EQ(form->State().documents.Record(0)->breakpoints.Count(), 0);
  Key(Qt::Key_F9);
  ASSERT_TRUE(Finished());
}

TEST_F(IdeWindowOptions, FirstShowGivesTheSavedStyleAndTheKeyRoutingFollows) {
  struct Case {
    int keymap;
    TShortCut run, stepInto, runToCursor;
  };
  for (const Case& c : {Case{1, VK_F5, VK_F11, TShortCut(scCtrl | VK_F10)},
                        Case{2, VK_F5, VK_F8, TShortCut(scCtrl | VK_F8)}, Case{0, VK_F9, VK_F7, VK_F4}}) {
    SCOPED_TRACE(c.keymap);
    WriteIni("tutor=1\nkeymap=" + std::to_string(c.keymap) + "\n");
    Start();
    EXPECT_EQ(form->MenuItem("RunContinue")->shortcut(), KeySequenceFromShortCut(c.run));
    EXPECT_EQ(form->MenuItem("RunStepInto")->shortcut(), KeySequenceFromShortCut(c.stepInto));
    EXPECT_EQ(form->MenuItem("RunToCursor")->shortcut(), KeySequenceFromShortCut(c.runToCursor));
    EXPECT_EQ(form->PopupItem("PopupRunToCursor")->shortcut(), KeySequenceFromShortCut(c.runToCursor));
    EXPECT_TRUE(SharedKeys(c.keymap).empty()) << ::testing::PrintToString(SharedKeys(c.keymap));
    // A Ctrl key of the style is the window's; the old one is no longer taken from the editor.
    form->ScriptEditor(0)->setFocus();
    for (auto [sc, taken] : {std::pair{c.runToCursor, true}, std::pair{TShortCut(scCtrl | VK_F2), c.keymap == 0}}) {
      if (!(sc & scCtrl)) continue;
      const QKeyCombination combination = KeySequenceFromShortCut(sc)[0];
      QKeyEvent override(QEvent::ShortcutOverride, combination.key(), combination.keyboardModifiers());
      override.ignore();
      QApplication::sendEvent(form->ScriptEditor(0), &override);
      EXPECT_EQ(override.isAccepted(), taken) << ShortCutToText(sc);
    }
    ASSERT_TRUE(Close());
  }
}

TEST_F(IdeWindowOptions, ClearingTheExternalEditorHidesItsButtonAtOnce) {
  StartForRuns("tutor=1\nkeymap=0\nexteditor=gvim -f\n");
  ASSERT_TRUE(form->Button("SpeedButtonExtEdit")->isVisible());
  Options([](TFormOptions& d) {
    EXPECT_EQ(d.EditExtEditor->text(), "gvim -f");
    d.EditExtEditor->clear();
    d.ButtonOK->click();
  });
  EXPECT_FALSE(form->Button("SpeedButtonExtEdit")->isVisible());
  EXPECT_EQ(IniValue("exteditor"), "");
  Options([](TFormOptions& d) {
    d.EditExtEditor->setText("gvim");
    d.ButtonOK->click();
  });
  EXPECT_TRUE(form->Button("SpeedButtonExtEdit")->isVisible());
}

TEST_F(IdeWindowOptions, UntickingIntegratedDebuggingWhilePausedResetsOnce) {
  StartForRuns("tutor=1\nkeymap=0\n");
  Script("my $x = 1;\n$x++;\nprint \"x=$x\\n\";\n");
  CaretTo(2);
  Key(Qt::Key_F5);
  Key(Qt::Key_F9);
  ASSERT_TRUE(PausedAt(2)) << form->StatusPanel(2);
  const TRunSession& session = form->RunController().Session();
  ASSERT_TRUE(session.HasRunCopy(0));

  Options([](TFormOptions& d) {
    EXPECT_TRUE(d.CheckBoxDebug->isChecked());
    d.CheckBoxDebug->setChecked(false);
    d.ButtonOK->click();
  });
  EXPECT_FALSE(form->State().runChoices.integratedDebugging);
  EXPECT_EQ(form->RunController().Session().Phase(), TRunPhase::Ready);
  EXPECT_EQ(session.ExecLine(0), -1);
  EXPECT_FALSE(session.HasRunCopy(0));

  // A run without the debugger; "Ok" with nothing changed leaves it running.
  Script("$| = 1; print \"started\\n\"; sleep 600;\n");
  Key(Qt::Key_F9);
  ASSERT_TRUE(RunUntil([&] { return Output().find("started") != std::string::npos; })) << Output();
  Options([](TFormOptions& d) {
    EXPECT_FALSE(d.CheckBoxDebug->isChecked());
    d.ButtonOK->click();
  });
  EXPECT_TRUE(form->RunController().PerlRunning());
  EXPECT_NE(form->RunController().Session().Phase(), TRunPhase::Ready);
  ASSERT_TRUE(Close());
}

TEST_F(IdeWindowOptions, AnUnwritableSettingsFileIsNamedOnceAndTheValuesStay) {
  StartForRuns("tutor=1\nkeymap=0\n");
  // The settings folder becomes a plain file: no write can succeed.
  const std::string kept = Ini();
  std::filesystem::rename(dir.file("config"), dir.file("config.away"));
  dir.write("config", "");
  prompter.AnswerMessage(mrOk);
  Options([](TFormOptions& d) {
    d.EditPerl->setText("/x/perl");
    d.EditHeaderLine->setText("#!/opt/perl");
    d.ComboBoxKeys->setCurrentIndex(2);
    d.ButtonOK->click();
  });
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_NE(prompter.Messages()[0].Text.find(IniPath()), std::string::npos) << prompter.Messages()[0].Text;
  EXPECT_EQ(form->State().settings.perl, "/x/perl");
  EXPECT_EQ(form->State().settings.headerLine, "#!/opt/perl");
  EXPECT_EQ(form->State().settings.keymap, 2);
  EXPECT_EQ(form->MenuItem("RunStepInto")->shortcut(), QKeySequence(Qt::Key_F8));
  // The dialog shows the values the program holds.
  Options([](TFormOptions& d) { EXPECT_EQ(d.EditPerl->text(), "/x/perl"); });
  std::filesystem::remove(dir.file("config"));
  std::filesystem::rename(dir.file("config.away"), dir.file("config"));
  EXPECT_EQ(Ini(), kept);
}

TEST_F(IdeWindowOptions, MissingPerlDocumentationOpensTheLocationsPage) {
  StartForRuns("tutor=1\nkeymap=0\ndocsdir=" + dir.file("nodocs") + "\n");
  Dialog().Pages->setCurrentWidget(Dialog().PreferencesPage);
  prompter.AnswerMessage(mrOk, SNoPerlDocumentation);
  QWidget* shown = nullptr;
  Options([&shown](TFormOptions& d) { shown = d.Pages->currentWidget(); }, "HelpPerlDocumentation");
  EXPECT_EQ(shown, Dialog().LocationsPage);
  EXPECT_EQ(prompter.Pending(), 0u);
}

TEST_F(IdeWindowOptions, EditorSettingsReachEveryEditorOfTheLanguage) {
  StartForRuns("tutor=1\nkeymap=0\n");
  const std::string registryBefore = dir.read("config/registry.reg");
  // From the Options dialog: the active editor's dialog; Cancel changes nothing.
  Options([](TFormOptions& d) {
    WhenEditorOptionsShow([](TOptionsDialog& e) {
      e.DispWrapBox->click();
      e.CancelButton->click();
    });
    d.ButtonEditorSettings->click();
  });
  for (int i = 0; i < kMaxDocuments; ++i) EXPECT_FALSE(form->ScriptEditor(i)->Control().GetWordWrap());
  EXPECT_EQ(dir.read("config/registry.reg"), registryBefore);

  // OK with word wrap: every script editor wraps and the styles are kept; the output pane's
  // language does not change.
  Options([](TFormOptions& d) {
    WhenEditorOptionsShow([](TOptionsDialog& e) {
      EXPECT_TRUE(e.Pages->isTabVisible(e.Pages->indexOf(e.TemplatesPage)));
      e.DispWrapBox->click();
      e.OKButton->click();
    });
    d.ButtonEditorSettings->click();
  });
  for (int i = 0; i < kMaxDocuments; ++i) EXPECT_TRUE(form->ScriptEditor(i)->Control().GetWordWrap()) << i;
  EXPECT_FALSE(OutputPane()->Control().GetWordWrap());
  EXPECT_NE(dir.read("config/registry.reg").find("Highlighting - PERL"), std::string::npos);

  // From the output page, Tools | Set Editor Options: the HTML language, without the
  // auto-correct and template pages.
  Pages()->setCurrentWidget(Page("OutputPage"));
  bool seen = false;
  WhenEditorOptionsShow([this, &seen](TOptionsDialog& e) {
    seen = true;
    EXPECT_FALSE(e.Pages->isTabVisible(e.Pages->indexOf(e.TemplatesPage)));
    EXPECT_FALSE(e.Pages->isTabVisible(e.Pages->indexOf(e.AutoCorrectPage)));
    EXPECT_EQ(e.LangNameBox->text().toStdString(), "HTML / JS / VBS");
  });
  form->MenuItem("ToolsEditorOptions")->trigger();
  EXPECT_TRUE(seen);
}

namespace {
// Controls of PAGE whose caption does not fit: a label or box narrower than it asks to be, a
// push button narrower than its caption.
std::vector<std::string> CutControls(QWidget* page) {
  std::vector<std::string> cut;
  for (QWidget* w : page->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(page)) continue;
    QString text;
    int needed = w->sizeHint().width();
    if (auto* p = qobject_cast<QPushButton*>(w)) {
      text = p->text();
      needed = p->fontMetrics().horizontalAdvance(QString(text).remove('&')) + 6;
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      text = b->text();
    } else if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap()) {
      text = l->text();
    }
    if (!text.isEmpty() && w->width() < needed)
      cut.push_back(text.toStdString() + " " + std::to_string(w->width()) + "<" + std::to_string(needed));
  }
  return cut;
}

// Saves W as NAME.png in $QM_LOOK_DIR when it is set, for a person to look at.
void Keep(QWidget& w, const QString& name) {
  if (const char* out = std::getenv("QM_LOOK_DIR")) w.grab().save(QString(out) + "/" + name + ".png");
}
}  // namespace

TEST_F(IdeWindowOptions, TheDialogsShowEveryCaptionWhole) {
  StartForRuns("tutor=1\nkeymap=0\n");
  Options([](TFormOptions& d) {
    for (QWidget* page : {d.LocationsPage, d.PreferencesPage, d.CgiWizardPage}) {
      d.Pages->setCurrentWidget(page);
      QApplication::processEvents();
      EXPECT_TRUE(CutControls(page).empty()) << ::testing::PrintToString(CutControls(page));
      Keep(d, "options_" + d.Pages->tabText(d.Pages->indexOf(page)));
    }
    d.Pages->setCurrentWidget(d.PreferencesPage);
    WhenEditorOptionsShow([](TOptionsDialog& e) {
      for (int i = 0; i < e.Pages->count(); ++i) {
        e.Pages->setCurrentIndex(i);
        QApplication::processEvents();
        EXPECT_TRUE(CutControls(e.Pages->widget(i)).empty()) << ::testing::PrintToString(CutControls(e.Pages->widget(i)));
        Keep(e, "editor_options_" + QString::number(i));
      }
    });
    d.ButtonEditorSettings->click();
  });
}

namespace {
// Types TEXT into WIDGET key by key, as a keyboard does ("\r" is Enter).
void TypeKeys(QWidget* widget, const std::string& text) {
  for (char ch : text) {
    const int key = ch == '\r' ? Qt::Key_Return : std::toupper(static_cast<unsigned char>(ch));
    IdeWindowFixture::SendKey(widget, key, Qt::NoModifier, QString(QChar(ch)));
  }
  QApplication::processEvents();
}
}  // namespace

// Brace auto-indent adds one indent step whatever the statement before it: a block opened
// after any statement indents the same before and after an Ok that changes nothing.
TEST_F(IdeWindowOptions, BraceIndentIsTheSameBeforeAndAfterAnUnchangedOk) {
  StartForRuns("tutor=1\nkeymap=0\nautoindent=2\n");
  QWidget* editor = form->ScriptEditor(0);
  auto typed = [&](const std::string& opener) {
    Editor().Clear();
    editor->setFocus();
    TypeKeys(editor, opener + "\rx");
    return Editor().Text();
  };
  const std::vector<std::string> openers = {"foreach my $x (1) {", "if (1) {", "while (1) {",
                                            "  if ($y) {"};
  std::vector<std::string> before;
  for (const std::string& opener : openers) before.push_back(typed(opener));
  Options([](TFormOptions& d) { d.ButtonOK->click(); });
  for (size_t i = 0; i < openers.size(); ++i) {
    SCOPED_TRACE(openers[i]);
    EXPECT_EQ(typed(openers[i]), before[i]);
  }
}

// Word wrap turned off in the editor's options keeps the caret in view: the rows above it
// are fewer once the lines are whole again.
TEST_F(IdeWindowOptions, WordWrapTurnedOffKeepsTheCaretInView) {
  StartForRuns("tutor=1\nkeymap=0\n");
  std::string text;
  for (int line = 0; line < 60; ++line) {
    for (int word = 0; word < 40; ++word) text += "my $x = 1; ";
    text += "\n";
  }
  Script(text);
  auto wrap = [this] {
    WhenEditorOptionsShow([](TOptionsDialog& e) {
      e.DispWrapBox->click();
      e.OKButton->click();
    });
    form->MenuItem("ToolsEditorOptions")->trigger();
    QApplication::processEvents();
  };
  TVizodiVidu& c = Editor();
  auto caretShown = [&c] {
    const int32_t row = c.InfoFromIndex(c.GetSelStart()).Row;
    const int32_t top = c.TopRow();
    return row >= top && row < top + std::max(c.VisibleRows(), 1);
  };
  wrap();
  ASSERT_TRUE(c.GetWordWrap());
  QWidget* editor = form->ScriptEditor(0);
  editor->setFocus();
  for (int i = 0; i < 90; ++i) SendKey(editor, Qt::Key_Down);
  QApplication::processEvents();
  ASSERT_TRUE(caretShown());
  ASSERT_GT(c.TopRow(), 30);
  wrap();
  ASSERT_FALSE(c.GetWordWrap());
  EXPECT_TRUE(caretShown()) << "caret row " << c.InfoFromIndex(c.GetSelStart()).Row << ", top row "
                            << c.TopRow();
  EXPECT_EQ(ScreenDiffers(*form->ScriptEditor(0), "wrap-off"), "");
}

namespace {
// "Use tab character" as the Perl editors have it now.
bool UsesTabs(TVizodiVidu& c) { return (c.Settings().Options & smoUseTAB) != 0; }
}  // namespace

// "Use tab character" unticked in the editor options stays unticked through an Ok in Tools |
// Options that changes nothing, and through the next start; with it off, brace auto-indent,
// the editor's own auto-indent, the closing brace and Block Indent all indent with blanks.
TEST_F(IdeWindowOptions, UseTabCharacterStaysAsTheUserSetItAndIndentingFollowsIt) {
  StartForRuns("tutor=1\nkeymap=0\nautoindent=2\nautolastscr=0\n");
  auto editorOptions = [this](const std::function<void(TOptionsDialog&)>& script) {
    WhenEditorOptionsShow(script);
    form->MenuItem("ToolsEditorOptions")->trigger();
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
  };
  editorOptions([](TOptionsDialog& e) {
    ASSERT_TRUE(e.UseTabBox->isChecked());
    e.UseTabBox->click();
    e.OKButton->click();
  });
  ASSERT_FALSE(UsesTabs(Editor()));
  Options([](TFormOptions& d) { d.ButtonOK->click(); });
  EXPECT_FALSE(UsesTabs(Editor()));
  bool shownTicked = true;
  editorOptions([&](TOptionsDialog& e) { shownTicked = e.UseTabBox->isChecked(); });
  EXPECT_FALSE(shownTicked);

  QWidget* editor = form->ScriptEditor(0);
  Editor().Clear();
  editor->setFocus();
  TypeKeys(editor, "sub f {\rmy $x;\rif ($x) {\r1;\r}\r}");
  EXPECT_EQ(Editor().Text(), "sub f {\r    my $x;\r    if ($x) {\r        1;\r    }\r}");
  Editor().SelectAll();
  Click("EditBlockIndent");
  EXPECT_EQ(Editor().Text(), "    sub f {\r        my $x;\r        if ($x) {\r            1;\r        }\r    }");
  Editor().SetModified(false);

  ASSERT_TRUE(Close());
  Start();
  EXPECT_FALSE(UsesTabs(Editor()));

  // Ticked again: every indent is a tab, and Block Outdent takes one step back.
  editorOptions([](TOptionsDialog& e) {
    e.UseTabBox->click();
    e.OKButton->click();
  });
  ASSERT_TRUE(UsesTabs(Editor()));
  Editor().Clear();
  form->ScriptEditor(0)->setFocus();
  TypeKeys(form->ScriptEditor(0), "sub f {\rx;\r}");
  EXPECT_EQ(Editor().Text(), "sub f {\r\tx;\r}");
  Editor().SelectAll();
  Click("EditBlockIndent");
  EXPECT_EQ(Editor().Text(), "\tsub f {\r\t\tx;\r\t}");
  Click("EditBlockOutdent");
  EXPECT_EQ(Editor().Text(), "sub f {\r\tx;\r}");
  Editor().SetModified(false);
}
