/*
 * Tests the default-answer rules for message requests and TScriptedPrompter, which answers
 * message, open and save dialogs from a queue of scripted answers, in order, recording every
 * request. A request that does not match the next queued answer in kind, text or offered buttons
 * throws EUnexpectedPrompt and leaves that answer queued.
 */
#include "platform/scripted_prompter.h"

#include <gtest/gtest.h>

#include "platform/exceptions.h"

namespace {

// A confirmation message with a fixed caption; buttons default to Yes, No and Cancel.
TMessageBoxRequest Question(const std::string& text, TMsgDlgButtons buttons = mbYesNoCancel) {
  return {"Quillmate", text, buttons, mtConfirmation};
}

TEST(Prompter, DefaultButtonIsOkThenYesThenRetry) {
  struct Case {
    TMsgDlgButtons buttons;
    TModalResult asked;
    TModalResult expected;
  } cases[] = {
      {mbOKOnly, mrNone, mrOk},
      {mbOKCancel, mrNone, mrOk},
      {mbYesNoCancel, mrNone, mrYes},
      {mbYesNo, mrNo, mrNo},
      {mbYesNo, mrCancel, mrYes},  // a default that is not offered is ignored
      {mbAbortRetryIgnore, mrNone, mrRetry},
      {MsgDlgButton(mbAbort) | MsgDlgButton(mbIgnore), mrNone, mrAbort},
      {mbRetryCancel, mrNone, mrRetry},
      {0, mrNone, mrNone},
  };
  // A requested default wins when its button is offered. Otherwise the first offered of Ok, Yes,
  // Retry, then Abort wins, and no buttons gives mrNone.
  for (const auto& c : cases) {
    TMessageBoxRequest r{"c", "t", c.buttons, mtCustom, c.asked};
    EXPECT_EQ(DefaultAnswer(r), c.expected) << c.buttons;
  }
}

TEST(Prompter, ButtonsAnswerTheClassLibraryResults) {
  EXPECT_EQ(ModalResultOf(mbOK), 1);
  EXPECT_EQ(ModalResultOf(mbCancel), 2);
  EXPECT_EQ(ModalResultOf(mbYes), 6);
  EXPECT_EQ(ModalResultOf(mbNo), 7);
  EXPECT_EQ(ModalResultOf(mbYesToAll), 10);
  EXPECT_TRUE(Offers(Question("x"), mrCancel));
  EXPECT_FALSE(Offers(Question("x", mbYesNo), mrCancel));
}

TEST(ScriptedPrompter, AnswersInOrderAndRecordsEveryQuestion) {
  TScriptedPrompter p;
  // Each Answer call returns the prompter, so calls chain. An answer given with text matches only
  // a message of that text; one without text matches any message.
  p.AnswerMessage(mrNo, "Save changes to script?").AnswerOpen("/tmp/a.pl").AnswerSave(std::nullopt).AnswerMessage(mrOk);

  EXPECT_EQ(p.MessageBox(Question("Save changes to script?")), mrNo);
  TFileDialogRequest open{"Open", "/tmp", "", "Perl Files|*.pl", 1, "pl", ofFileMustExist};
  EXPECT_EQ(p.OpenFile(open), "/tmp/a.pl");
  EXPECT_EQ(p.SaveFile({}), std::nullopt);
  // MessageDlg takes the caption from the message type, here "Information".
  EXPECT_EQ(MessageDlg(p, "Done.", mtInformation, mbOKOnly), mrOk);
  EXPECT_EQ(p.Pending(), 0u);

  ASSERT_EQ(p.Asked().size(), 4u);
  EXPECT_EQ(p.Asked()[1].Kind, TScriptedPrompter::TKind::Open);
  EXPECT_EQ(p.Asked()[1].Dialog.Filter, "Perl Files|*.pl");
  EXPECT_EQ(p.Asked()[2].Kind, TScriptedPrompter::TKind::Save);
  auto messages = p.Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].Caption, "Quillmate");
  EXPECT_EQ(messages[0].Buttons, mbYesNoCancel);
  EXPECT_EQ(messages[1].Caption, "Information");
  EXPECT_EQ(messages[1].Type, mtInformation);
}

TEST(ScriptedPrompter, UnexpectedQuestionsFailLoudly) {
  {
    TScriptedPrompter p;  // nothing queued
    EXPECT_THROW(p.MessageBox(Question("Text not found.", mbOKOnly)), EUnexpectedPrompt);
    EXPECT_THROW(p.OpenFile({}), EUnexpectedPrompt);
    // Requests are recorded even when they throw.
    EXPECT_EQ(p.Asked().size(), 2u);  // still recorded
  }
  {
    TScriptedPrompter p;
    p.AnswerOpen("/x");
    EXPECT_THROW(p.MessageBox(Question("q")), EUnexpectedPrompt);  // wrong kind
    // The mismatched open answer is not consumed and stays queued.
    EXPECT_EQ(p.Pending(), 1u);
  }
  {
    TScriptedPrompter p;
    p.AnswerMessage(mrYes, "Save changes to script?");
    EXPECT_THROW(p.MessageBox(Question("Save changes to Untitled?")), EUnexpectedPrompt);  // other text
  }
  {
    TScriptedPrompter p;
    p.AnswerMessage(mrCancel);
    EXPECT_THROW(p.MessageBox(Question("q", mbYesNo)), EUnexpectedPrompt);  // no Cancel button
  }
  {
    // The code under test catching its own errors does not swallow the failure.
    TScriptedPrompter p;
    auto underTest = [&] {
      try {
        p.MessageBox(Question("q"));
      } catch (const Exception&) {
      }
    };
    // The throw escapes a handler that catches Exception, so code under test cannot hide an
    // unscripted prompt.
    EXPECT_THROW(underTest(), EUnexpectedPrompt);
  }
}

}  // namespace
