#pragma once
// The dialog answers of the user-path check: a prompter that answers every question at
// random from the check's own generator (so a seed repeats a run), with the paths the check
// offers, and records what was asked.
#include <functional>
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

  TModalResult MessageBox(const TMessageBoxRequest& request) override {
    asked.push_back("message: " + request.Text);
    std::vector<TModalResult> offered;
    for (TMsgDlgBtn b : kMsgDlgButtons)
      if (request.Buttons & MsgDlgButton(b)) offered.push_back(ModalResultOf(b));
    if (offered.empty()) return DefaultAnswer(request);
    return offered[Pick(offered.size())];
  }
  std::optional<std::string> OpenFile(const TFileDialogRequest& request) override {
    asked.push_back("open: " + request.Title);
    const std::vector<std::string> paths = openPaths ? openPaths() : std::vector<std::string>{};
    if (paths.empty() || Pick(5) == 0) return std::nullopt;  // cancelled
    return paths[Pick(paths.size())];
  }
  std::optional<std::string> SaveFile(const TFileDialogRequest& request) override {
    asked.push_back("save: " + request.Title);
    if (!savePath || Pick(5) == 0) return std::nullopt;
    return savePath();
  }

  std::vector<std::string> asked;

 private:
  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
  std::mt19937& random_;
};
