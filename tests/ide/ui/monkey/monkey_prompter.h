#pragma once
// The dialog answers of the user-path check: a prompter that answers every question at
// random from the check's own generator (so a seed repeats a run), with the paths the check
// offers, and records what was asked.
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/prompter.h"

class TMonkeyPrompter : public TPrompter {
 public:
  explicit TMonkeyPrompter(std::mt19937& random) : random_(random) {}

  // Paths an Open dialog may answer; a Save dialog's answer comes from SAVEPATH.
  std::function<std::vector<std::string>()> openPaths;
  std::function<std::string()> savePath;
  // The window as it stands when a question is asked, for the record of the question.
  std::function<std::string()> situation;

  TModalResult MessageBox(const TMessageBoxRequest& request) override {
    std::vector<TModalResult> offered;
    for (TMsgDlgBtn b : kMsgDlgButtons)
      if (request.Buttons & MsgDlgButton(b)) offered.push_back(ModalResultOf(b));
    const TModalResult answer = offered.empty() ? DefaultAnswer(request) : offered[Pick(offered.size())];
    Record("message: " + request.Text + " -> " + AnswerName(answer));
    return answer;
  }
  std::optional<std::string> OpenFile(const TFileDialogRequest& request) override {
    const std::vector<std::string> paths = openPaths ? openPaths() : std::vector<std::string>{};
    std::optional<std::string> answer;
    if (!paths.empty() && Pick(5) != 0) answer = paths[Pick(paths.size())];  // else cancelled
    Record("open: " + request.Title + " -> " + answer.value_or("(cancelled)"));
    return answer;
  }
  std::optional<std::string> SaveFile(const TFileDialogRequest& request) override {
    std::optional<std::string> answer;
    if (savePath && Pick(5) != 0) answer = savePath();
    Record("save: " + request.Title + " -> " + answer.value_or("(cancelled)"));
    return answer;
  }

  // The questions of a step, each with its answer.
  std::vector<std::string> asked;

 private:
  void Record(const std::string& question) { asked.push_back(question + (situation ? "  [" + situation() + "]" : "")); }
  static std::string AnswerName(TModalResult answer) {
    static const char* const kNames[] = {"None", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No", "All", "No to all", "Yes to all"};
    return answer >= 0 && answer < static_cast<int>(std::size(kNames)) ? kNames[answer] : std::to_string(answer);
  }
  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
  std::mt19937& random_;
};
