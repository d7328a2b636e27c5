// A project file keeps everything it holds whichever way the window saves it: Save, Run,
// Select Active Script, Exit and the chain each leave every key of the file as it was, and the
// next start with the script shows the watches, the wizard's fields and the run settings again.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ide/ui/documents/select_script_form.h"
#include "ide/ui/main_form_fixture.h"
#include "ide/ui/main_window/main_form_cgi.h"
#include "ide/state/project.h"
#include "platform/profile.h"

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
class ProjectRoundTrip : public ::testing::Test, public MainFormFixture {
 public:
  void SetUp() override {
    WriteIni(std::string(kSettings) + "autolastscr=0\n");
    InstallDebuggerModule();
    a = dir.write("work/a.pl", kScript);
    b = dir.write("work/b.pl", "print 2;\n");
    project = dir.file("work/a.qmp");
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
                  "dolog=1\nlogrepnl=0\nlogfile=visits.log\nlogrec=[$name]\\t[$email]\nnlchar=|\nlogdelim=1\n");
    seed = EveryKey(project);
    ASSERT_EQ(seed.size(), 52u);
  }
  void OpenWindow(const std::string& commandLine = "") {
    Start(commandLine);
    CountRuns();
    RecordDialogs();
  }
  void Open(const std::string& path) {
    prompter.AnswerOpen(path);
    Click("OpenScript1");
  }
  bool RunToEnd() {
    const int before = finished;
    Key(Qt::Key_F9);
    return RunUntil([&] { return finished > before; });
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

  std::string a, b, project;
  TKeyValues seed;
};

struct TSaveWay {
  const char* name;
  bool writesWholeProject;  // a run saves only its field values into the project
  std::function<void(ProjectRoundTrip&)> save;
};
}  // namespace

TEST_F(ProjectRoundTrip, EveryWayOfSavingKeepsTheWholeProject) {
  const std::vector<TSaveWay> ways = {
      {"Save", true, [](ProjectRoundTrip& t) {
         t.Key(Qt::Key_X, Qt::NoModifier, "x");
         t.Key(Qt::Key_S, Qt::ControlModifier);
       }},
      {"Run", false, [](ProjectRoundTrip& t) { ASSERT_TRUE(t.RunToEnd()); }},
      {"Select Active Script", true, [](ProjectRoundTrip& t) {
         t.Open(t.b);
         t.SelectActive("b.pl");
         ASSERT_EQ(t.form->State().project.mainScriptPath, t.b);
       }},
      {"Exit", true, [](ProjectRoundTrip& t) { ASSERT_TRUE(t.Close()); }},
      {"Chain", true, [](ProjectRoundTrip& t) {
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
    QWidget* editor = form->RichEdit(0);
    editor->setFocus();
    SendKey(editor, Qt::Key_Down);
    SendKey(editor, Qt::Key_Down);
    SendKey(editor, Qt::Key_Home);
    for (int i = 0; i < 4; ++i) SendKey(editor, Qt::Key_Right);
    SendKey(editor, Qt::Key_F5, Qt::ControlModifier);
    ASSERT_EQ(WatchesShown(), watches);

    way.save(*this);
    if (HasFatalFailure()) return;
    TKeyValues expected = seed;
    if (way.writesWholeProject) expected["Watches/3"] = "$extra";
    const TKeyValues after = EveryKey(project);
    for (const auto& [key, value] : expected) {
      const auto found = after.find(key);
      EXPECT_TRUE(found != after.end() && found->second == value)
          << key << " was \"" << value << "\", now " << (found == after.end() ? "gone" : "\"" + found->second + "\"");
    }
    ASSERT_TRUE(Close());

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
    ASSERT_EQ(form->Fields().Count(), 2);
    EXPECT_EQ(form->Fields().At(1).perlName, "$email");
    EXPECT_EQ(form->Fields().At(1).maxLength, 40);
    EXPECT_EQ(form->Fields().At(1).comment, "line one\nline two");
    for (int i = 0; i < kMaxDocuments; ++i) form->RichEdit(i)->SetModified(false);
    ASSERT_TRUE(Close());
  }
  EXPECT_EQ(prompter.Pending(), 0u);
}
