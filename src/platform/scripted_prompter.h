#pragma once
// A prompter for tests: answers from a queue the test fills in the order the questions will
// come, and records every question. A question with no answer queued, of another kind than
// the answer, with a text other than the one expected, or answered by a button the box
// does not have, throws EUnexpectedPrompt (not an Exception, so the code under test does
// not swallow it as one of its own errors).
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/prompter.h"

class EUnexpectedPrompt : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class TScriptedPrompter : public TPrompter {
 public:
  enum class TKind { Message, Open, Save };

  // One question as it was asked.
  struct TQuestion {
    TKind Kind;
    TMessageBoxRequest Message;  // for Message
    TFileDialogRequest Dialog;   // for Open and Save
  };

  // The next message box is answered by RESULT; with EXPECTEDTEXT, its text must be that.
  TScriptedPrompter& AnswerMessage(TModalResult result, std::optional<std::string> expectedText = {});
  // The next open (save) dialog returns PATH; nothing means the user cancelled.
  TScriptedPrompter& AnswerOpen(std::optional<std::string> path);
  TScriptedPrompter& AnswerSave(std::optional<std::string> path);

  TModalResult MessageBox(const TMessageBoxRequest& request) override;
  std::optional<std::string> OpenFile(const TFileDialogRequest& request) override;
  std::optional<std::string> SaveFile(const TFileDialogRequest& request) override;

  // Every question, in order, including the unexpected ones.
  const std::vector<TQuestion>& Asked() const { return asked_; }
  // The message boxes alone, in order.
  std::vector<TMessageBoxRequest> Messages() const;
  // Answers queued but not yet asked for.
  size_t Pending() const { return answers_.size(); }

 private:
  struct TAnswer {
    TKind Kind;
    TModalResult Result = mrNone;
    std::optional<std::string> ExpectedText;
    std::optional<std::string> Path;
  };

  TAnswer Take(TKind kind, const std::string& question);
  std::optional<std::string> FileDialog(TKind kind, const TFileDialogRequest& request);

  std::deque<TAnswer> answers_;
  std::vector<TQuestion> asked_;
};
