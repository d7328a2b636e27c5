// The IDE's Options dialog on a real settings file, with a recording main window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>
#include <map>

#include "cgi/generator/script_programs.h"
#include "ide/state/ide_state.h"
#include "ide/state/key_mapping_styles.h"
#include "ide/state/settings_file.h"
#include "ide/ui/main_window/part_owners.h"
#include "ide/ui/options/form_options.h"
#include "ide/ui/options/options_host.h"
#include "platform/paths.h"
#include "platform/scripted_prompter.h"
#include "platform/ui/text_codec.h"
#include "support/widget_input.h"
#include "ide/ui/tools_fixture.h"  // FakeSheet
#include "support/temp_dir.h"

namespace {
// Serves as both the options host and the pages interface; the dialog gets the same object twice.
// It keeps the button's visibility, each menu shortcut by item name (a later call for the same
// item overwrites it) and every help context in order. ActiveTabEditor gives null, so the dialog
// sees no open editor.
struct RecordingHost : TOptionsHost, TOptionsPages {
  // Counts DebuggingSwitched signals, but only because the fixture constructor connects the signal
  // to it.
  int resets = 0;
  // Starts true, so a false value shows that the dialog hid the button.
  bool extEditShown = true;
  std::map<std::string, TShortCut> keys;
  std::vector<int> help;
  void ShowExtEditButton(bool shown) override { extEditShown = shown; }
  void SetMenuShortCut(const std::string& item, TShortCut key) override { keys[item] = key; }
  TVizodiViduWidget* ActiveTabEditor() override { return nullptr; }
  void ShowHelp(int context) override { help.push_back(context); }
};

// Members are built in declaration order: the path before the file, the sheets before the state
// (Sheets takes their addresses), and everything before form, which holds references to them.
struct FormOptionsTest : ::testing::Test {
  TempDir dir;
  // The seeded file has a header line and an external editor, which the tests expect the dialog to
  // show and keep.
  std::string path = dir.write("quillmate2.ini", "[Settings]\nheader_line=#!/usr/bin/perl\nexteditor=/usr/bin/vi\n");
  TSettingsFile file{path};
  std::array<FakeSheet, kMaxDocuments> sheets;
  TIdeState state{Sheets()};
  TScriptedPrompter prompter;
  RecordingHost host;
  TFormOptions form{OptionsOwnerOf(state, file), prompter, host, host};

  FormOptionsTest() {
    // The dialog starts from values read from the file, with "/opt/qm/" as the install folder, not
    // from defaults.
    state.settings = file.ReadAll("/opt/qm/");
    QObject::connect(&form, &TFormOptions::DebuggingSwitched, [this] { ++host.resets; });
  }

  // One fake sheet per document slot. The sheets array is declared before the state, so it already
  // exists when the state's initializer calls this.
  std::array<ITabSheet*, kMaxDocuments> Sheets() {
    std::array<ITabSheet*, kMaxDocuments> s{};
    for (int i = 0; i < kMaxDocuments; ++i) s[static_cast<size_t>(i)] = &sheets[static_cast<size_t>(i)];
    return s;
  }

  // Opens the dialog and runs SCRIPT in it; a dialog left open is cancelled.
  int Open(std::function<void()> script) {
    // With a zero timeout the script runs inside the event loop that Run starts; called directly,
    // it would run before the dialog is shown. A script that leaves the dialog open is ended with
    // reject, so Run returns and the test cannot hang.
    QTimer::singleShot(0, [this, script] {
      script();
      if (form.isVisible()) form.reject();
    });
    // Gives back Run's result, e.g. QDialog::Accepted after OK.
    return form.Run();
  }
};

// Edits on three pages, then Cancel: the file's bytes, the settings in the state and the host's
// shortcuts must all stay unchanged.
TEST_F(FormOptionsTest, CancelChangesNothing) {
  const std::string before = dir.read("quillmate2.ini");
  const TSettings values = state.settings;
  Open([this] {
    form.EditPerl->setText("/x/perl");
    form.AutoIndentBrackets->setChecked(false);
    form.ComboBoxKeys->setCurrentIndex(0);
    form.ButtonCancel->click();
  });
  EXPECT_EQ(dir.read("quillmate2.ini"), before);
  EXPECT_EQ(state.settings.perl, values.perl);
  EXPECT_EQ(state.settings.autoindent, values.autoindent);
  EXPECT_TRUE(host.keys.empty());
}

// Unchecking auto-indent writes autoindent=0; checking it again in a second run writes
// autoindent=2, so the key is not stored as 0 or 1.
TEST_F(FormOptionsTest, OkWritesEachKeyInItsForm) {
  EXPECT_EQ(Open([this] {
              EXPECT_TRUE(form.AutoIndentBrackets->isChecked());
              form.AutoIndentBrackets->setChecked(false);
              form.EditHeaderLine->setText("#!/opt/perl");
              form.CheckLowPriority->setChecked(true);
              form.MarginSelects->setChecked(true);
              form.ButtonOK->click();
            }),
            QDialog::Accepted);
  // The header key keeps the line the file had; only headerLine and the state take the typed line.
  EXPECT_EQ(file.ReadText(TSetting::header), "#!/usr/bin/perl");  // the line before the dialog
  EXPECT_EQ(file.ReadText(TSetting::headerLine), "#!/opt/perl");
  EXPECT_EQ(state.settings.headerLine, "#!/opt/perl");
  const std::string ini = dir.read("quillmate2.ini");
  // unixsave, intvars and movbracks are written although the test never touches them, while
  // keymap, also untouched, is not.
  for (const char* line : {"autoindent=0", "lowprio=1", "marginstyle=1", "unixsave=1", "intvars=1", "movbracks=1"})
    EXPECT_NE(ini.find(line), std::string::npos) << line;
  EXPECT_EQ(ini.find("keymap="), std::string::npos);  // unchanged: not written
  Open([this] {
    form.AutoIndentBrackets->setChecked(true);
    form.ButtonOK->click();
  });
  EXPECT_NE(dir.read("quillmate2.ini").find("autoindent=2"), std::string::npos);
}

// The locations show the programs that are run here: the edit window where the HTML editor is
// left to the program, and for a fresh settings file the perl and sendmail of this machine in
// the generated scripts' header. Left as shown, the settings stay as they were.
TEST_F(FormOptionsTest, TheLocationsShowWhatIsRun) {
  // A runnable quilledit in the install folder; the editor box shows its path unless the stored
  // editor is "gedit -s".
  const std::string quilledit = dir.write("inst/quilledit", "#!/bin/sh\n");
  std::filesystem::permissions(quilledit, std::filesystem::perms::owner_all);
  state.installFolder = dir.file("inst") + "/";
  // Three stored forms: none, a .exe name, and a command with an argument. In each, OK with the
  // box as shown writes back the stored value, not the path that was displayed.
  for (const char* stored : {"", "editor=notepad.exe\n", "editor=gedit -s\n"}) {
    SCOPED_TRACE(stored);
    dir.write("quillmate2.ini", std::string("[Settings]\n") + stored);
    state.settings = file.ReadAll(state.installFolder);
    const std::string editor = file.ReadText(TSetting::editor);
    Open([&] {
      EXPECT_EQ(form.EditEditor->text().toStdString(), editor == "gedit -s" ? editor : quilledit);
      EXPECT_EQ(form.EditHeaderLine->text().toStdString(), "#!" + FindPerl());
      EXPECT_EQ(form.EditMailProg->text().toStdString(), DefaultMailProgram());
      for (QLabel* label : form.findChildren<QLabel*>()) EXPECT_FALSE(label->text().contains(".exe")) << label->text().toStdString();
      form.ButtonOK->click();
    });
    EXPECT_EQ(file.ReadText(TSetting::editor), editor);
    EXPECT_EQ(state.settings.editor, editor);
    EXPECT_EQ(file.ReadText(TSetting::headerLine), "#!" + FindPerl());
  }
  // Another editor typed in its place is written.
  Open([&] {
    form.EditEditor->setText("/usr/bin/mousepad");
    form.ButtonOK->click();
  });
  EXPECT_EQ(file.ReadText(TSetting::editor), "/usr/bin/mousepad");
}

// A path is shown as the file system spells it, and one typed there is written as the bytes
// the file system takes; the header line is text of the generated scripts.
TEST_F(FormOptionsTest, PathsAreTheFileSystemsBytes) {
  // The perl path is stored as UTF-8 bytes; the box must show it decoded as é and give back the
  // same bytes.
  const std::string perl = "/opt/\xC3\xA9t\xC3\xA9/perl";  // UTF-8, as the file system keeps names
  state.settings.perl = perl;
  Open([this] {
    EXPECT_EQ(form.EditPerl->text(), QStringLiteral("/opt/\u00E9t\u00E9/perl"));
    form.EditDocs->clear();
    TypeInto(form.EditDocs, QStringLiteral("/d\u00F6cs/"));
    form.EditHeaderLine->clear();
    TypeInto(form.EditHeaderLine, QStringLiteral("#!/usr/bin/perl # caf\u00E9"));
    ClickOn(form.ButtonOK);
  });
  EXPECT_EQ(file.ReadText(TSetting::perl), perl);
  // ö typed in the box is stored as the two UTF-8 bytes; the literal is split because "c" is a hex
  // digit and would be taken into the \xB6 escape.
  EXPECT_EQ(file.ReadText(TSetting::docsdir), "/d\xC3\xB6" "cs/");
  // Unlike the paths, the header line goes through EncodeText, so its bytes are whatever that
  // codec makes.
  EXPECT_EQ(file.ReadText(TSetting::headerLine), EncodeText(QStringLiteral("#!/usr/bin/perl # caf\u00E9")));
}

// Style 0 puts Continue on F9, breakpoint toggle on F5 and Stop/Reset on Ctrl+F2; style 1 puts
// Continue on F5, the toggle on F9 and Step Into on F11. Each change reaches the host by menu item
// name and writes keymap.
TEST_F(FormOptionsTest, KeyboardStylesMoveTheDebuggerKeys) {
  // The seeded file has no keymap line, so this 1 is the default.
  ASSERT_EQ(state.settings.keymap, 1);  // the default
  Open([this] {
    form.ComboBoxKeys->setCurrentIndex(0);
    form.ButtonOK->click();
  });
  EXPECT_EQ(host.keys["RunContinue"], VK_F9);
  EXPECT_EQ(host.keys["PopupToggleBreakpoint"], VK_F5);
  EXPECT_EQ(host.keys["RunStopReset"], scCtrl | VK_F2);
  EXPECT_EQ(file.ReadInt(TSetting::keymap), 0);
  Open([this] {
    form.ComboBoxKeys->setCurrentIndex(1);
    form.ButtonOK->click();
  });
  EXPECT_EQ(host.keys["RunContinue"], VK_F5);
  EXPECT_EQ(host.keys["PopupRunContinue"], VK_F5);
  EXPECT_EQ(host.keys["RunToggleBreakpoint"], VK_F9);
  EXPECT_EQ(host.keys["PopupToggleBreakpoint"], VK_F9);
  EXPECT_EQ(host.keys["RunStepInto"], VK_F11);
  EXPECT_EQ(file.ReadInt(TSetting::keymap), 1);
  host.keys.clear();
  // OK with the same style sends no shortcut at all; KeyMappingFor(3) gives an empty mapping.
  Open([this] { form.ButtonOK->click(); });  // unchanged: nothing applied
  EXPECT_TRUE(host.keys.empty());
  EXPECT_TRUE(KeyMappingFor(3).empty());
}

// Emptying the external editor box and pressing OK tells the host to hide its button.
TEST_F(FormOptionsTest, ClearingTheExternalEditorHidesItsButton) {
  Open([this] {
    EXPECT_EQ(form.EditExtEditor->text(), "/usr/bin/vi");
    form.EditExtEditor->clear();
    form.ButtonOK->click();
  });
  EXPECT_FALSE(host.extEditShown);
}

// Turning integrated debugging off emits the signal once and updates runChoices; a later OK with
// no change does not emit it again.
TEST_F(FormOptionsTest, LeavingIntegratedDebuggingResetsOnce) {
  Open([this] {
    form.CheckBoxDebug->setChecked(false);
    form.ButtonOK->click();
  });
  EXPECT_EQ(host.resets, 1);
  EXPECT_FALSE(state.runChoices.integratedDebugging);
  Open([this] { form.ButtonOK->click(); });
  EXPECT_EQ(host.resets, 1);
}

TEST_F(FormOptionsTest, AnUnwritableFileIsReportedOnceAndTheValuesStay) {
  // blocker is a regular file, so nothing can be created at blocker/quillmate2.ini.
  const std::string blocker = dir.write("blocker", "");
  TSettingsFile broken(blocker + "/quillmate2.ini");
  TFormOptions other(OptionsOwnerOf(state, broken), prompter, host, host);
  // One answer for the single message the failed write is expected to bring.
  prompter.AnswerMessage(mrOk);
  QTimer::singleShot(0, [&] {
    other.EditPerl->setText("/x/perl");
    other.ButtonOK->click();
  });
  other.Run();
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_NE(prompter.Messages()[0].Text.find(broken.Path()), std::string::npos);
  EXPECT_EQ(state.settings.perl, "/x/perl");
}

// Clicking the checkbox brings exactly one warning, so filling the checkbox with its stored value
// when the dialog opens brings none.
TEST_F(FormOptionsTest, TheProjectFileWarningComesOnlyFromTheUser) {
  prompter.AnswerMessage(mrOk);
  Open([this] { form.Checkqmpfiles->click(); });
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].Caption, "Quillmate");
  // An rfind at position 0 checks that the text starts with the warning.
  EXPECT_EQ(prompter.Messages()[0].Text.rfind("Warning: If you change this setting", 0), 0u);
}

// The help context follows the page shown: two pages, two contexts, recorded in click order.
TEST_F(FormOptionsTest, HelpFollowsThePage) {
  Open([this] {
    form.Pages->setCurrentWidget(form.PreferencesPage);
    form.ButtonHelp->click();
    form.Pages->setCurrentWidget(form.CgiWizardPage);
    form.ButtonHelp->click();
  });
  EXPECT_EQ(host.help, (std::vector<int>{1033, 1014}));
}
}  // namespace
