#include "ide/ui/tools/regex_form.h"

#include <QLineEdit>
#include <QCheckBox>
#include <QPushButton>
#include <QFile>
#include <QKeyEvent>

#include "platform/ui/text_codec.h"
#include "support/scoped_env.h"
#include "support/widget_input.h"
#include "tools_fixture.h"

namespace {

class RegexFormTest : public ToolsTest {
 protected:
  RegexFormTest() { host.Watch(form); }
  void Press(QPushButton* button, const std::string& find, const std::string& replace = "") {
    form.EditFind->setText(DecodeText(find));
    form.EditReplace->setText(DecodeText(replace));
    button->click();
  }
  TFormRegEx form{Context()};
};

TEST_F(RegexFormTest, FindSelectsTheNextMatchAfterTheCaret) {
  SetText("x 42 y 7 z 42 end");
  Select(editor.Control(), 5, 5);
  form.show();
  Press(form.ButtonFind, "\\d+");
  EXPECT_EQ(host.finds, (std::vector<std::string>{"7"}));
  // A second press starts after the found text.
  Select(editor.Control(), 0, 0);
  Press(form.ButtonFind, "\\d+");
  EXPECT_EQ(host.finds.back(), "42");
  EXPECT_EQ(Selected(), "42");
  EXPECT_EQ(form.ButtonFind->text(), "&Find Next");
  EXPECT_EQ(form.ButtonCancel->text(), "&Close");
  EXPECT_FALSE(QFile::exists(DecodePath(TempScriptPath(state.installFolder))));
  EXPECT_FALSE(form.windowFlags() & Qt::WindowStaysOnTopHint);  // a dialog comes in front of it
}

TEST_F(RegexFormTest, MatchCaseOffFindsOtherCase) {
  SetText("one ABC two");
  form.show();
  Press(form.ButtonFind, "abc");
  EXPECT_EQ(host.finds, (std::vector<std::string>{"ABC"}));
  EXPECT_EQ(Selected(), "ABC");
  form.CheckBoxCase->setChecked(true);
  Select(editor.Control(), 0, 0);
  prompter.AnswerMessage(mrOk, "No results found.");
  Press(form.ButtonFind, "abc");
  EXPECT_EQ(prompter.Pending(), 0u);
}

TEST_F(RegexFormTest, UnbalancedParenthesisIsASyntaxError) {
  SetText("abc");
  form.show();
  prompter.AnswerMessage(mrOk, "Syntax error in expression.");
  Press(form.ButtonFind, "(ab");
  EXPECT_EQ(prompter.Pending(), 0u);
  EXPECT_EQ(Text(), "abc");
}

TEST_F(RegexFormTest, ReplaceChangesTheFirstMatchingLineOnly) {
  SetText("abc\rfoo foo\rfoo\r");
  Select(editor.Control(), 0, 15);
  form.show();
  Press(form.ButtonReplace, "foo", "bar");
  EXPECT_EQ(Text(), "abc\rbar bar\rfoo\r");
}

// What is typed into the tester reaches the file as the program's own bytes: the text that
// replaced is EncodeText of what was typed, and every other byte of the file stays as it was
// (here Windows-1252: "café" and a euro sign).
TEST_F(RegexFormTest, TypedReplacementComesOutAsTheFilesOwnBytes) {
  const std::string path = dir.write("cp1252.txt", "caf\xE9 old\r\n\x80 end\r\n");
  editor.Control().LoadFromFile(path);
  form.show();
  TypeInto(form.EditFind, "old");
  TypeInto(form.EditReplace, QStringLiteral("\u00E9t\u00E9"));
  ASSERT_EQ(form.EditReplace->text(), QStringLiteral("\u00E9t\u00E9"));
  Select(editor.Control(), 0, editor.Control().GetNumChars());
  ClickOn(form.ButtonReplace);
  editor.Control().SaveToFile(path);
  EXPECT_EQ(ReadFileBytes(path), "caf\xE9 " + EncodeText(QStringLiteral("\u00E9t\u00E9")) + "\r\n\x80 end\r\n");
}

TEST_F(RegexFormTest, ReplaceAllSeesLfLineEnds) {
  SetText("foo\rtwo\rgo\r");
  Select(editor.Control(), 0, 11);
  form.show();
  // With CR LF handed to perl, "o$" would match on no line.
  Press(form.ButtonRepAll, "o$", "0");
  EXPECT_EQ(Text(), "fo0\rtw0\rg0\r");
}

TEST_F(RegexFormTest, ReplaceWithoutSelectionRunsNothing) {
  SetText("foo");
  form.show();
  prompter.AnswerMessage(mrOk,
                         "The regular expression replace operation works only on the selected text. You must select "
                         "some text first.");
  Press(form.ButtonRepAll, "o", "0");
  EXPECT_EQ(Text(), "foo");
}

// The window keeps answering while perl runs: a timer of the window ticks, and Cancel,
// pressed only once it has ticked, ends a pattern that would run for half a minute.
TEST_F(RegexFormTest, CancelEndsAHangingPatternAndTimersTick) {
  SetText("abc abc");
  Select(editor.Control(), 0, 7);
  form.show();
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(20);
  CancelNextWaitWhen([&] { return ticks > 3; });
  Press(form.ButtonRepAll, "(?{ sleep 30 })b", "X");
  EXPECT_GT(ticks, 3);
  EXPECT_EQ(Text(), "abc abc");
  EXPECT_FALSE(QFile::exists(DecodePath(TempTextPath(state.installFolder))));
}

// Perl holds on until the test has changed the text: its answer then no longer fits.
TEST_F(RegexFormTest, TextChangedDuringTheRunIsLeftAlone) {
  const std::string gate = dir.file("gate");
  ScopedEnv env;
  env.Set("QM_TEST_GATE", gate);
  SetText("foo\r");
  Select(editor.Control(), 0, 4);
  form.show();
  WhileWaiting([] { return true; }, [&](TPerlRunWait&) {
    editor.Control().SetSelText("new");
    WriteFileBytes(gate, "");
  });
  Press(form.ButtonRepAll, "(?{ select(undef, undef, undef, 0.01) until -e $ENV{QM_TEST_GATE} })o", "0");
  EXPECT_EQ(Text(), "new");
}

TEST_F(RegexFormTest, HostileInstallFolderStillWorks) {
  state.SetInstallFolder(dir.path().string() + "/in\"st $HOME @ARGV 'q'/");
  ForceDirectories(state.installFolder);
  SetText("foo\r");
  Select(editor.Control(), 0, 4);
  form.show();
  Press(form.ButtonRepAll, "o", "0");
  EXPECT_EQ(Text(), "f00\r");
}

TEST_F(RegexFormTest, HelpAndPageGuard) {
  form.show();
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(form.EditFind, &f1);
  form.ButtonHelp->click();
  EXPECT_EQ(help.Requests, (std::vector<std::string>{"context 1030", "context 1030"}));
  form.hide();
  host.scriptPage = false;
  form.RegularExpressionClick();
  EXPECT_FALSE(form.isVisible());
  host.scriptPage = true;
  form.RegularExpressionClick();
  EXPECT_TRUE(form.isVisible());
}

TEST_F(RegexFormTest, MissingQuillmate2FailsWithAMessage) {
  state.settings.flag1 = 1;
  SetText("abc");
  form.show();
  prompter.AnswerMessage(mrOk);
  Press(form.ButtonFind, "b");
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_NE(prompter.Messages()[0].Text.find("quillmate2"), std::string::npos);
}

}  // namespace
