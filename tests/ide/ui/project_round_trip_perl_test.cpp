// A project file keeps everything it holds whichever way the window saves it: Save, Run,
// Select Active Script, Exit and the chain each leave every key of the file as it was, and the
// next start with the script shows the watches, the wizard's fields, the form's saved values
// and the run settings again. The chain target's project leaves its browser test only by the
// chain, and keeps the rest of what it holds.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ide/ui/documents/select_script_form.h"
#include "ide/ui/ide_window_fixture.h"
#include "cgi/ui/simulation_panel.h"
#include "ide/ui/main_window/ide_window_cgi.h"
#include "ide/state/project.h"
#include "platform/profile.h"
#include "support/widget_input.h"

namespace {
constexpr const char* kScript = "my $count = 1;\nmy $total = 2;\nmy $extra = 3;\n";
using TKeyValues = std::map<std::string, std::string>;  // "section/key" -> value

TKeyValues EveryKey(const std::string& path) {
  TProfileFile file(path);
  TKeyValues all;
  for (const std::string& section : file.ReadSections())
    for (const std::string& key : file.ReadKeys(section))
      all[section + "/" + key] = file.ReadString(section, key, "", 100000);
  return all;
}

// The table's rows drive the window through this fixture.
class ProjectRoundTrip : public ::testing::Test, public IdeWindowFixture {
 public:
  void SetUp() override {
    WriteIni(std::string(kSettings) + "autolastscr=0\n");
    InstallDebuggerModule();
    a = dir.write("work/a.pl", kScript);
    b = dir.write("work/b.pl", "print 2;\n");
    project = dir.file("work/a.qmp");
    target = dir.file("work/b.qmp");
    WriteSeed();
  }
  // The project of a.pl as a user's earlier sessions left it: every key of its file set.
  void WriteSeed() {
    dir.write("work/a.qmp",
              "[Settings]\nscript=" + a + "\nargs=-x y\npathinfo=/p/q\nexec_dir=" + dir.file("work") +
                  "\nchainto=" + b +
                  "\nitype=0\nbrwstest=0\nbrwtst_path=*.html\n"
                  "[Modules]\n0=Foo::Bar\n1=Baz\n"
                  "[Watches]\n1=$count\n2=$total\n"
                  "[Fields]\n0=$name\n1=$email\n"
                  "[$name]\nc=1\nl=2\nmxl=20\nfname=name\nb1=a\nb2=z\ne=Please fill in the name\n"
                  "def=\\qm\\line 1\\r\\nline 2\\s\ncom=who\nopts=Joe!#!Ann!#!\ntype=0\nvalid=1\nbok=1\n"
                  "[$email]\nc=2\nl=0\nmxl=40\nfname=email\nb1=\nb2=\ne=\ndef=\n"
                  "com=\\qm\\line one\\nline two\nopts=\ntype=0\nvalid=1\nbok=0\n"
                  "[Wizard]\nform=/w/f.htm\nerrout=/w/e.htm\ndout=/w/d.htm\nrout=http://x/\nparse=1\nout=1\n"
                  "dolog=1\nlogrepnl=0\nlogfile=visits.log\nlogrec=[$name]\\t[$email]\nnlchar=|\nlogdelim=1\n"
                  "[INPUTS]\nname=Ann\nemail=joe@x\nold=kept\n");
    seed = EveryKey(project);
    ASSERT_EQ(seed.size(), 55u);
    // The chain's target, b.pl, tested in the browser until now.
    dir.write("work/b.qmp", "[Settings]\nscript=" + b + "\nargs=-b\nbrwstest=1\n[INPUTS]\nq=1\n");
  }
  void OpenWindow(const std::string& commandLine = "") {
    Start(commandLine);
    CountRuns();
    RecordDialogs();
  }
  void Open(const std::string& path) {
    prompter.AnswerOpen(path);
    Click("FileOpen");
  }
  // Run/Continue by its key, and the end of that run.
  bool RunToEnd() {
    finishedSeen = finished;
    Key(Qt::Key_F9);
    return Finished();
  }
  // The simulation panel's control of the form field NAME; null when it has none.
  QWidget* PanelInput(const char* name) {
    TSimulationPanel& panel = *form->Cgi().SimulationPanel;
    for (int i = 0; i < panel.Count(); ++i)
      if (panel.Label(i)->text().contains(name)) return panel.Input(i);
    return nullptr;
  }
  std::vector<std::string> WatchesShown() {
    std::vector<std::string> shown;
    auto* list = form->findChild<QListWidget*>("WatchList");
    for (int i = 0; list && i < list->count(); ++i) {
      const std::string text = list->item(i)->text().toStdString();
      shown.push_back(text.substr(0, text.find('=')));
    }
    return shown;
  }

  std::string a, b, project, target;
  TKeyValues seed;
};

struct TSaveWay {
  const char* name;
  bool savesFieldValues;  // the form's values as typed go into the project (a run)
  int targetBrwstest;     // the chain target's browser test afterwards
  std::function<void(ProjectRoundTrip&)> save;
};
}  // namespace

TEST_F(ProjectRoundTrip, EveryWayOfSavingKeepsTheWholeProject) {
  const std::vector<TSaveWay> ways = {
      {"Save", false, 1, [](ProjectRoundTrip& t) {
         t.Key(Qt::Key_X, Qt::NoModifier, "x");
         t.Key(Qt::Key_S, Qt::ControlModifier);
       }},
      {"Run", true, 1, [](ProjectRoundTrip& t) { ASSERT_TRUE(t.RunToEnd()); }},
      {"Select Active Script", false, 1, [](ProjectRoundTrip& t) {
         t.Open(t.b);
         t.SelectActive("b.pl");
         ASSERT_EQ(t.form->State().project.mainScriptPath, t.b);
       }},
      {"Exit", false, 1, [](ProjectRoundTrip& t) { ASSERT_TRUE(t.Close()); }},
      {"Chain", false, 0, [](ProjectRoundTrip& t) {
         t.Click(t.form->Cgi().ButtonChainGo);
         ASSERT_EQ(t.form->State().project.mainScriptPath, t.b);
       }},
  };
  const std::vector<std::string> watches{"$count", "$total", "$extra"};
  for (const TSaveWay& way : ways) {
    SCOPED_TRACE(way.name);
    dir.write("work/a.pl", kScript);
    WriteSeed();
    OpenWindow();
    Open(a);
    ASSERT_EQ(form->State().project.mainScriptPath, a);
    ASSERT_EQ(WatchesShown(), (std::vector<std::string>{"$count", "$total"}));
    // A watch added on line 3, so that the project differs from its file and is written.
    QWidget* editor = form->ScriptEditor(0);
    editor->setFocus();
    SendKey(editor, Qt::Key_Down);
    SendKey(editor, Qt::Key_Down);
    SendKey(editor, Qt::Key_Home);
    for (int i = 0; i < 4; ++i) SendKey(editor, Qt::Key_Right);
    SendKey(editor, Qt::Key_F5, Qt::ControlModifier);
    ASSERT_EQ(WatchesShown(), watches);
    // A new e-mail typed into the form simulation, which shows the saved one.
    ShowPage("InputValuesPage");
    auto* email = qobject_cast<QLineEdit*>(PanelInput("email"));
    ASSERT_NE(email, nullptr);
    ASSERT_EQ(email->text(), "joe@x");
    ClickOn(email);
    KeyTo(email, Qt::Key_A, Qt::ControlModifier);
    TypeInto(email, "ann@y");
    ASSERT_EQ(email->text(), "ann@y");
    editor->setFocus();

    way.save(*this);
    if (HasFatalFailure()) return;
    TKeyValues expected = seed;
    expected["Watches/3"] = "$extra";
    if (way.savesFieldValues) expected["INPUTS/email"] = "ann@y";
    auto expectKept = [](const TKeyValues& expected, const std::string& path) {
      const TKeyValues after = EveryKey(path);
      for (const auto& [key, value] : expected) {
        const auto found = after.find(key);
        EXPECT_TRUE(found != after.end() && found->second == value)
            << path << ": " << key << " should be \"" << value << "\", is "
            << (found == after.end() ? "gone" : "\"" + found->second + "\"");
      }
    };
    const TKeyValues targetExpected{{"Settings/brwstest", std::to_string(way.targetBrwstest)},
                                    {"Settings/args", "-b"},
                                    {"INPUTS/q", "1"}};
    expectKept(expected, project);
    expectKept(targetExpected, target);
    ASSERT_TRUE(Close());
    expectKept(expected, project);
    expectKept(targetExpected, target);

    // The next start with the script: the project as it was.
    OpenWindow(a);
    ASSERT_EQ(form->State().project.mainScriptPath, a);
    EXPECT_EQ(WatchesShown(), watches);
    const TProject& p = form->Project();
    EXPECT_EQ(p.scriptArguments, "-x y");
    EXPECT_EQ(p.pathInfo, "/p/q");
    EXPECT_EQ(p.executionFolder, dir.file("work"));
    EXPECT_EQ(p.chainTo, b);
    EXPECT_EQ(p.modules, (std::vector<std::string>{"Foo::Bar", "Baz"}));
    EXPECT_EQ(p.wizard.logfile, "visits.log");
    EXPECT_EQ(p.SavedInput("old"), "kept");
    const std::string saved = way.savesFieldValues ? "ann@y" : "joe@x";
    EXPECT_EQ(p.SavedInput("email"), saved);
    auto* shown = qobject_cast<QLineEdit*>(PanelInput("email"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text().toStdString(), saved);
    ASSERT_EQ(form->Fields().Count(), 2);
    EXPECT_EQ(form->Fields().At(1).perlName, "$email");
    EXPECT_EQ(form->Fields().At(1).maxLength, 40);
    EXPECT_EQ(form->Fields().At(1).comment, "line one\nline two");
    for (int i = 0; i < kMaxDocuments; ++i) form->ScriptEditor(i)->SetModified(false);
    ASSERT_TRUE(Close());
  }
  EXPECT_EQ(prompter.Pending(), 0u);
}
