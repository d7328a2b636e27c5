// A template names a field by the field's name: a form field named query (whose variable in
// the script is $query_2, as $query is the parser's) is printed by [$query] on the answer page
// and logged by $query in the record, with the value the user typed, escaped on the page;
// with the Standard parser and with CGI.pm, run by the real perl.
#include <QCheckBox>
#include <QLineEdit>

#include "cgi/ui/simulation_panel.h"
#include "cgi_wizard_window_fixture.h"
#include "ide/ui/main_window/ide_window_cgi.h"

namespace {
class CgiWizardTemplateFields : public CgiWizardWindow {
 protected:
  TSimulationPanel& Panel() { return *form->Cgi().SimulationPanel; }
};
}  // namespace

TEST_F(CgiWizardTemplateFields, TheFieldQueryIsPrintedAndLoggedByItsName) {
  const std::string script = dir.write("work/search.cgi", "");
  const std::string formFile = dir.write(
      "work/search.htm", "<form action=search.cgi method=post><input name=query><input name=message></form>");
  const std::string answerPage = dir.write("work/answer.htm", "<p>Query: [$query] Message: [$message]</p>\n");
  const std::string log = dir.file("work/search.log");
  Open(script);
  for (const char* method : {"St&andard", "CGI.&pm"}) {
    SCOPED_TRACE(method);
    std::filesystem::remove(log);
    ASSERT_EQ(RunWizard([&](TCgiWizardForm& w) {
                SelectForm(w, formFile);
                ClickOnButton(ParseMethod(w, method));
                GoToPage(w, 2);
                if (!w.CheckWriteLog->isChecked()) ClickOnButton(w.CheckWriteLog);
                Retype(w.EditLogFile, QString::fromStdString(log));
                Retype(w.EditRecordFormat, "$query\\t$message");
                GoToPage(w, 4);
                prompter.AnswerOpen(answerPage);
                ClickOn(w.ButtonHtmlOutput);
                ClickOn(w.ButtonFinish);
              }),
              1);
    ASSERT_TRUE(Contains(Script(), "***ENDAUTOGEN:HTML***"));

    ShowPage("InputValuesPage");
    ASSERT_EQ(Panel().Count(), 2);
    auto* query = qobject_cast<QLineEdit*>(Panel().Input(0));
    auto* message = qobject_cast<QLineEdit*>(Panel().Input(1));
    ASSERT_TRUE(query && message);
    Retype(query, "<b>fish & chips</b>");
    Retype(message, "hello");
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(Contains(Output(), "<p>Query: &lt;b&gt;fish &amp; chips&lt;/b&gt; Message: hello</p>")) << Output();
    EXPECT_FALSE(Contains(Output(), "CGI=HASH")) << Output();
    EXPECT_EQ(dir.read("work/search.log"), "<b>fish & chips</b>\thello\n");
  }
  EXPECT_TRUE(prompter.Messages().empty());
}
