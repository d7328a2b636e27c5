// What the user enters for a form comes back as the user left it: a text area's content in
// the simulation panel, in a run, through the IDE's chain and the project file; the wizard's
// and the panel's values through Finish, chain, save and a restart. The real perl, real files,
// keys and clicks.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QTabWidget>
#include <filesystem>

#include "cgi/ui/cgi_wizard_form.h"
#include "cgi/ui/simulation_panel.h"
#include "ide/documents/project_file.h"
#include "ide/ui/ide_window_fixture.h"
#include "ide/ui/main_window/ide_window.h"
#include "ide/ui/main_window/ide_window_cgi.h"
#include "platform/profile.h"
#include "support/widget_input.h"

namespace {
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Shows the text area's value as it arrived (line breaks spelt out) and sends it on in a form
// of its own, under the header CGI.pm prints (CR LF, a charset).
constexpr const char* kCommentScript =
    "use CGI;\n"
    "my $q = CGI->new;\n"
    "my $c = $q->param('comments');\n"
    "(my $seen = $c) =~ s/\\r/\\\\r/g; $seen =~ s/\\n/\\\\n/g;\n"
    "$c =~ s/&/&amp;/g; $c =~ s/</&lt;/g;\n"
    "print $q->header(), \"<p>SEEN=[$seen]</p><form action=\\\"t.cgi\\\" method=post>\"\n"
    "  . \"<textarea name=comments>\\n$c</textarea><input type=submit name=go value=Send></form>\\n\";\n";
constexpr const char* kCommentForm =
    "<form action=\"t.cgi\" method=post><textarea name=comments rows=3>\n"
    "First &amp; one\nsecond</textarea><input type=submit name=go value=Send></form>";

class FormValuesRoundTrip : public ::testing::Test, public IdeWindowFixture {
 protected:
  void SetUp() override {
    StartForRuns();
    std::filesystem::copy_file(std::string(QM_SOURCE_DIR) + "/share/parse.dat", install + "parse.dat");
    RecordDialogs();
  }
  // The next start of the program with SCRIPT.
  void Restart(const std::string& script) {
    for (int i = 0; i < kMaxDocuments; ++i) form->ScriptEditor(i)->SetModified(false);
    ASSERT_TRUE(Close());
    Start(script);
    CountRuns();
    RecordDialogs();
  }
  void Open(const std::string& path) {
    prompter.AnswerOpen(path);
    Click("FileOpen");
  }
  TIdeWindowCgi& Cgi() { return form->Cgi(); }
  TSimulationPanel& Panel() { return *Cgi().SimulationPanel; }
  QPlainTextEdit* Memo(int index) { return qobject_cast<QPlainTextEdit*>(Panel().Input(index)); }
  QLineEdit* Edit(int index) { return qobject_cast<QLineEdit*>(Panel().Input(index)); }
  // "Use as input for..." the script SCRIPT, then "Go".
  void ChainTo(const std::string& script) {
    Pages()->setCurrentWidget(Page("OutputPage"));
    prompter.AnswerOpen(script);
    ClickOn(Cgi().ButtonChain);
    ClickOn(Cgi().ButtonChainGo);
  }
  // Runs the wizard command from the script's page; WITHWIZARD is what the user does in it.
  void RunWizard(const std::function<void(TCgiWizardForm&)>& withWizard) {
    Pages()->setCurrentWidget(form->ScriptSheet(0));
    answer = [&](QDialog& d) {
      auto* w = dynamic_cast<TCgiWizardForm*>(&d);
      if (!w) return 0;
      withWizard(*w);
      return w->result();
    };
    Click("ToolsCgiWizard");
    answer = nullptr;
  }
  std::string Stored(const std::string& project, const std::string& section, const std::string& key) {
    TProfileFile f(project);
    return f.ReadString(section, key, "<none>", 100000);
  }
  // The line of the file at PATH that starts with START, as its bytes stand.
  std::string RawLine(const std::string& path, const std::string& start) {
    const std::string bytes = ReadFileBytes(path);
    const size_t at = bytes.find("\n" + start);
    if (at == std::string::npos) return "<none>";
    return bytes.substr(at + 1, bytes.find('\n', at + 1) - at - 1);
  }
  // The user replaces the text of EDIT with TEXT: Ctrl+A, then the keys.
  static void Retype(QWidget* edit, const QString& text) {
    KeyTo(edit, Qt::Key_A, Qt::ControlModifier);
    TypeInto(edit, text);
  }
};
}  // namespace

TEST_F(FormValuesRoundTrip, ATextAreasContentGoesToThePanelTheRunTheChainAndTheProject) {
  const std::string script = dir.write("work/t.cgi", kCommentScript);
  const std::string project = dir.file("work/t.qmp");
  Open(script);
  Pages()->setCurrentWidget(Page("InputValuesPage"));
  prompter.AnswerOpen(dir.write("work/form.htm", kCommentForm));
  ClickOn(Cgi().ButtonReadForm);
  ASSERT_EQ(Panel().Count(), 2);
  ASSERT_NE(Memo(0), nullptr);
  // The content as a browser shows it: the line break after the tag dropped, "&amp;" read.
  EXPECT_EQ(Memo(0)->toPlainText().toStdString(), "First & one\nsecond");
  ASSERT_TRUE(RunToEnd());
  EXPECT_TRUE(Contains(Output(), "SEEN=[First & one\\r\\nsecond]")) << Output();

  // One more line, typed at the end of the text.
  Memo(0)->setFocus();
  KeyTo(Memo(0), Qt::Key_End, Qt::ControlModifier);
  KeyTo(Memo(0), Qt::Key_Return, {}, "\r");
  TypeInto(Memo(0), "third");
  ASSERT_TRUE(RunToEnd());
  const std::string threeLines = "SEEN=[First & one\\r\\nsecond\\r\\nthird]";
  EXPECT_TRUE(Contains(Output(), threeLines)) << Output();
  EXPECT_EQ(Stored(project, "INPUTS", "comments"), "First & one%0D%0Asecond%0D%0Athird");

  // View in Browser and the chain show the page, not the header CGI.pm printed.
  dir.write("inst/qmbrowse", "#!/bin/sh\n");
  std::filesystem::permissions(install + "qmbrowse", std::filesystem::perms::owner_all);
  Pages()->setCurrentWidget(Page("OutputPage"));
  ClickOn(Cgi().ButtonViewBrowse);
  EXPECT_EQ(dir.read("inst/htmlout.htm").substr(0, 8), "<p>SEEN=") << dir.read("inst/htmlout.htm");
  ChainTo(script);
  EXPECT_EQ(dir.read("work/chaininput.htm").substr(0, 8), "<p>SEEN=") << dir.read("work/chaininput.htm");
  EXPECT_EQ(Pages()->currentWidget(), Page("InputValuesPage"));
  ASSERT_EQ(Panel().Count(), 2);
  ASSERT_NE(Memo(0), nullptr);
  EXPECT_EQ(Memo(0)->toPlainText().toStdString(), "First & one\nsecond\nthird");

  // Run, the chained text is sent and kept.
  ASSERT_TRUE(RunToEnd());
  EXPECT_TRUE(Contains(Output(), threeLines)) << Output();
  EXPECT_EQ(Stored(project, "INPUTS", "comments"), "First & one%0D%0Asecond%0D%0Athird");

  // The next start offers it again.
  Restart(script);
  Pages()->setCurrentWidget(Page("InputValuesPage"));
  ASSERT_EQ(Panel().Count(), 2);
  ASSERT_NE(Memo(0), nullptr);
  EXPECT_EQ(Memo(0)->toPlainText().toStdString(), "First & one\nsecond\nthird");
  ASSERT_TRUE(RunToEnd());
  EXPECT_TRUE(Contains(Output(), threeLines)) << Output();
  EXPECT_TRUE(prompter.Messages().empty());
}

// The wizard's "Replace line breaks" text and the value of a field whose name holds a line
// break, through five rounds of Finish, chain, run and save and a restart: each comes back
// byte for byte, and the script says what the project says.
TEST_F(FormValuesRoundTrip, StoredValuesStayAsTheUserLeftThemRoundAfterRound) {
  const std::string script = dir.write("work/c.cgi", "");
  const std::string project = dir.file("work/c.qmp");
  const std::string formFile = dir.write(
      "work/c.htm",
      "<form action=\"c.cgi\" method=post><input name=\"a&#10;b\" value=def>"
      "<textarea name=comments>x</textarea><input type=submit name=go value=Send></form>");
  const std::string answerPage = dir.write(
      "work/answer.htm",
      "<html><body><form action=\"c.cgi\" method=post><input name=\"a&#10;b\" value=chained>"
      "<textarea name=comments>\nchained text</textarea><input type=submit name=go value=Send></form></body></html>\n");
  Open(script);
  RunWizard([&](TCgiWizardForm& w) {
    w.Pages->setCurrentIndex(0);
    prompter.AnswerOpen(formFile);
    ClickOn(w.ButtonSelectForm);
    w.Pages->setCurrentIndex(2);
    ClickAt(w.CheckWriteLog, QPoint(6, w.CheckWriteLog->height() / 2));
    ClickOn(w.ButtonAddAll);
    // A click at the end of the box, then the keys: the box held a blank, and keeps it.
    ClickAt(w.EditNewLineChar, QPoint(w.EditNewLineChar->width() - 4, w.EditNewLineChar->height() / 2));
    TypeInto(w.EditNewLineChar, "<NL>");
    w.Pages->setCurrentIndex(4);
    prompter.AnswerOpen(answerPage);
    ClickOn(w.ButtonHtmlOutput);
    ClickOn(w.ButtonFinish);
  });
  const std::string nlchar = " <NL>";
  ASSERT_TRUE(Contains(form->ScriptEditor(0)->Text(), "$nl_sub = '" + nlchar + "' ;")) << form->ScriptEditor(0)->Text();
  form->Button("SaveButton")->trigger();
  const std::string storedNl = RawLine(project, "nlchar=");
  EXPECT_EQ(DecodeProjectValue(storedNl.substr(7)), nlchar);
  const std::string nameKey = EncodeProjectKey("a\r\nb");
  std::string lastScript;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    const QString typed = QString("v%1").arg(round);
    Pages()->setCurrentWidget(Page("InputValuesPage"));
    ASSERT_GE(Panel().Count(), 1);
    ASSERT_NE(Edit(0), nullptr);
    Retype(Edit(0), typed);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Stored(project, "INPUTS", nameKey), typed.toStdString());
    ChainTo(script);
    EXPECT_FALSE(Contains(dir.read("work/chaininput.htm"), "charset")) << dir.read("work/chaininput.htm");
    ASSERT_EQ(Panel().Count(), 3);
    EXPECT_EQ(Edit(0)->text().toStdString(), "chained");
    EXPECT_EQ(Memo(1)->toPlainText().toStdString(), "chained text");
    Retype(Edit(0), typed + "c");
    ASSERT_TRUE(RunToEnd());
    RunWizard([&](TCgiWizardForm& w) {
      EXPECT_EQ(w.EditNewLineChar->text().toStdString(), nlchar);
      ClickOn(w.ButtonFinish);
    });
    form->Button("SaveButton")->trigger();
    EXPECT_EQ(RawLine(project, "nlchar="), storedNl);
    EXPECT_EQ(form->Project().wizard.nlchar, nlchar);
    EXPECT_EQ(RawLine(project, nameKey + "="), nameKey + "=" + (typed + "c").toStdString());
    EXPECT_EQ(Stored(project, "INPUTS", "comments"), "chained text");
    lastScript = form->ScriptEditor(0)->Text();
    EXPECT_TRUE(Contains(lastScript, "$nl_sub = '" + nlchar + "' ;"));
  }

  // The next start: the panel, the box and the script Finish writes are those of the last round.
  Restart(script);
  Pages()->setCurrentWidget(Page("InputValuesPage"));
  ASSERT_EQ(Panel().Count(), 3);
  EXPECT_EQ(Edit(0)->text().toStdString(), "v4c");
  EXPECT_EQ(Memo(1)->toPlainText().toStdString(), "chained text");
  RunWizard([&](TCgiWizardForm& w) {
    EXPECT_EQ(w.EditNewLineChar->text().toStdString(), nlchar);
    ClickOn(w.ButtonFinish);
  });
  EXPECT_EQ(form->ScriptEditor(0)->Text(), lastScript);
  EXPECT_TRUE(prompter.Messages().empty());
}
