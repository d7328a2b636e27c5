// The Perl function prompt, the function list and F1, typed as a user types.
#include <QLabel>
#include <QListWidget>

#include "ide/ui/edit_host_fixture.h"

// print( shows both forms, one per line, each padded with a blank. The panel belongs to the host
// window, not to the editor, and is taller than two text lines. The closing bracket hides it, a
// word followed by a space opens it too, and Escape closes it.
TEST_F(EditUiTest, PromptShowsTheFormsOfTheFunctionJustTyped) {
  W().setFocus();
  Type("print(");
  ASSERT_TRUE(comp.PromptPanel().isVisible());
  EXPECT_EQ(comp.PromptPanel().text(), " print FILEHANDLE LIST \n print LIST ");
  EXPECT_EQ(comp.PromptPanel().parentWidget(), &host.window);
  EXPECT_EQ(comp.PromptPanel().palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xB4));
  EXPECT_GT(comp.PromptPanel().height(), 2 * comp.PromptPanel().fontMetrics().height());
  Type(")");
  EXPECT_FALSE(comp.PromptPanel().isVisible());
  SetText("");
  Type("chomp ");
  ASSERT_TRUE(comp.PromptPanel().isVisible());
  EXPECT_EQ(comp.PromptPanel().text(), " chomp VARIABLE ");
  Key(Qt::Key_Escape, {}, "\x1b");
  EXPECT_FALSE(comp.PromptPanel().isVisible());
}

// fork is a Perl function with no forms to show, and one-letter words get no prompt, even after an
// assignment. With dofpromt at 0 no prompt opens, and the bracket stays as it was typed.
TEST_F(EditUiTest, NoPromptForUnknownOrOneLetterWordsOrWhenOff) {
  for (const char* typed : {"fork(", "x(", "$a = x("}) {
    SetText("");
    Type(typed);
    EXPECT_FALSE(comp.PromptPanel().isVisible()) << typed;
  }
  host.dofpromt = 0;
  SetText("");
  Type("print(");
  EXPECT_FALSE(comp.PromptPanel().isVisible());
  EXPECT_EQ(Text(), "print(");
}

// F1 with the caret at offset 4, inside xor, asks for "perl xor". At offset 12, in foo, the user
// is told there is no help and no request is added.
TEST_F(EditUiTest, F1AsksForHelpOnPerlFunctionsOnly) {
  SetText("$a xor $b; foo();");
  Select(4, 4);
  Key(Qt::Key_F1);
  EXPECT_EQ(host.help.Requests, (std::vector<std::string>{"perl xor"}));
  Select(12, 12);
  host.prompter.AnswerMessage(mrOk, "No help available on this item.");
  Key(Qt::Key_F1);
  EXPECT_EQ(host.help.Requests.size(), 1u);
  // fork has no prompt, but help.
  SetText("");
  Type("fork(");
  Key(Qt::Key_F1);
  EXPECT_EQ(host.help.Requests.back(), "perl fork");
}

// The list holds 202 names. Enter inserts the chosen name at the caret and hides the list, F1 asks
// for help on the selected name, and Escape hides the list without inserting anything.
TEST_F(EditUiTest, FunctionListInsertsTheChosenName) {
  SetText("x ");
  Select(2, 2);
  comp.ListFunctionsClick();
  QListWidget& list = comp.FunctionList();
  ASSERT_TRUE(list.isVisible());
  EXPECT_EQ(list.count(), 202);
  list.setCurrentItem(list.findItems("print", Qt::MatchExactly).front());
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&list, &enter);
  EXPECT_FALSE(list.isVisible());
  EXPECT_EQ(Text(), "x print");
  comp.ListFunctionsClick();
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(&list, &f1);
  EXPECT_EQ(host.help.Requests, (std::vector<std::string>{"perl print"}));
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&list, &escape);
  EXPECT_FALSE(list.isVisible());
  EXPECT_EQ(Text(), "x print");
}

// The prompt opened with the caret at offset 5, after "print". Removing x and the bracket keeps it
// open, but the next backspace moves the caret to offset 4 and hides it.
TEST_F(EditUiTest, BackspaceToThePromptStartOrAClickHidesThePrompt) {
  Type("print(");
  ASSERT_TRUE(comp.PromptPanel().isVisible());
  Type("x");
  Key(Qt::Key_Backspace, {}, "\b");
  Key(Qt::Key_Backspace, {}, "\b");
  EXPECT_TRUE(comp.PromptPanel().isVisible());  // the caret was after where the prompt opened
  EXPECT_EQ(Text(), "print");
  Key(Qt::Key_Backspace, {}, "\b");
  EXPECT_FALSE(comp.PromptPanel().isVisible());
  EXPECT_EQ(Text(), "prin");
  Type("t");
  Type("(");
  ASSERT_TRUE(comp.PromptPanel().isVisible());
  // A left press in the viewport, 2 pixels right of LeftRefPoint and 4 down; it must hide the
  // prompt and clear the prompt word.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(C().LeftRefPoint() + 2, 4),
                    QPointF(W().viewport()->mapToGlobal(QPoint(0, 0))), Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(W().viewport(), &press);
  EXPECT_FALSE(comp.PromptPanel().isVisible());
  EXPECT_TRUE(comp.PromptWord().empty());
}
