/*
 * Each prompt is answered from the front of the queue of scripted answers, and the question is
 * recorded in asked_ before anything is checked, so Asked() also holds the questions that then
 * throw. MessageBox and both file dialogs go through Take, which looks at the front answer before
 * removing it. An answer of the wrong kind therefore stays queued, and Pending still counts it.
 * Message boxes also check the expected text and that the box has a button for the scripted
 * result.
 */
#include "platform/scripted_prompter.h"

namespace {
const char* KindName(TScriptedPrompter::TKind kind) {
  switch (kind) {
    case TScriptedPrompter::TKind::Message: return "message box";
    case TScriptedPrompter::TKind::Open: return "open dialog";
    case TScriptedPrompter::TKind::Save: return "save dialog";
  }
  // Reached only for a value outside the three enumerators, since every case returns.
  return "?";
}
}  // namespace

TScriptedPrompter& TScriptedPrompter::AnswerMessage(TModalResult result, std::optional<std::string> expectedText) {
  answers_.push_back({TKind::Message, result, std::move(expectedText), {}});
  return *this;
}

TScriptedPrompter& TScriptedPrompter::AnswerOpen(std::optional<std::string> path) {
  answers_.push_back({TKind::Open, mrNone, {}, std::move(path)});
  return *this;
}

TScriptedPrompter& TScriptedPrompter::AnswerSave(std::optional<std::string> path) {
  answers_.push_back({TKind::Save, mrNone, {}, std::move(path)});
  return *this;
}

// Throws before pop_front, so a mismatch leaves the queue unchanged; for example, an Open answer
// queued when a message box comes throws and stays at the front.
TScriptedPrompter::TAnswer TScriptedPrompter::Take(TKind kind, const std::string& question) {
  if (answers_.empty()) throw EUnexpectedPrompt(std::string("unexpected ") + KindName(kind) + ": " + question);
  TAnswer answer = answers_.front();
  if (answer.Kind != kind) {
    throw EUnexpectedPrompt(std::string("a ") + KindName(answer.Kind) + " was expected, but a " + KindName(kind) +
                            " came: " + question);
  }
  answers_.pop_front();
  return answer;
}

TModalResult TScriptedPrompter::MessageBox(const TMessageBoxRequest& request) {
  // Recorded before Take so that a question that throws still shows in Asked() and Messages().
  asked_.push_back({TKind::Message, request, {}});
  std::string question = "\"" + request.Caption + "\" \"" + request.Text + "\"";
  TAnswer answer = Take(TKind::Message, question);
  // The text check runs only when the answer was queued with an expected text; without one, any
  // text is accepted.
  if (answer.ExpectedText && *answer.ExpectedText != request.Text)
    throw EUnexpectedPrompt("message box " + question + " where \"" + *answer.ExpectedText + "\" was expected");
  // The result must be one the request's buttons can give; queueing an answer the box cannot
  // produce fails here rather than returning it.
  if (!Offers(request, answer.Result))
    throw EUnexpectedPrompt("message box " + question + " has no button that answers " +
                            std::to_string(answer.Result));
  return answer.Result;
}

std::optional<std::string> TScriptedPrompter::FileDialog(TKind kind, const TFileDialogRequest& request) {
  asked_.push_back({kind, {}, request});
  // Only the queued path is used; an empty optional is returned as the user cancelling.
  return Take(kind, "\"" + request.Title + "\" filter \"" + request.Filter + "\"").Path;
}

std::optional<std::string> TScriptedPrompter::OpenFile(const TFileDialogRequest& request) {
  return FileDialog(TKind::Open, request);
}

std::optional<std::string> TScriptedPrompter::SaveFile(const TFileDialogRequest& request) {
  return FileDialog(TKind::Save, request);
}

// Builds a fresh copy on each call, keeping only records of kind Message.
std::vector<TMessageBoxRequest> TScriptedPrompter::Messages() const {
  std::vector<TMessageBoxRequest> out;
  for (const auto& q : asked_) {
    if (q.Kind == TKind::Message) out.push_back(q.Message);
  }
  return out;
}
