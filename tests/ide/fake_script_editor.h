/*
 * A test double for the document hooks that keeps what each hook was asked. Calls without
 * arguments go into calls by name. The open list, current file, page, tab images and recent files
 * go into their own fields, so a test can check the outcome after running a command. The field
 * outputPage is set by the test and returned from OutputPageActive.
 */
#pragma once
// Hooks for the core tests of the document table and commands, which record what the
// commands asked of the windows; with them the one fake script editor and tab sheet of the
// tests (tests/support).
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ide/documents/document_hooks.h"
#include "support/fake_tab_sheet.h"
#include "support/memory_script_editor.h"

class RecordingDocumentHooks : public IDocumentHooks {
 public:
  void StopReset() override { calls.push_back("StopReset"); }
  void ClearTimers() override { calls.push_back("ClearTimers"); }
  void DebuggerReady() override { calls.push_back("DebuggerReady"); }
  void ClearWatches() override { calls.push_back("ClearWatches"); }
  void ProjectLoaded() override { calls.push_back("ProjectLoaded"); }
  void RebuildFormSimulation() override { calls.push_back("RebuildFormSimulation"); }
  void ClearReturnHistory() override { calls.push_back("ClearReturnHistory"); }
  // Entries are appended without checking, so adding the same path twice keeps both.
  void OpenListAdd(const std::string& path, bool checked) override {
    openList.push_back({path, checked});
  }
  // Only the first entry with a matching path is removed.
  void OpenListRemove(const std::string& path) override {
    for (auto it = openList.begin(); it != openList.end(); ++it)
      if (it->first == path) {
        openList.erase(it);
        break;
      }
  }
  void SetCurrentFile(const std::string& path) override { currentFile = path; }
  void ShowPage(int tab) override { page = tab; }
  // Tabs outside 0 to 9 are ignored, so a stray index cannot write past the array.
  void SetTabImage(int tab, int image) override {
    if (tab >= 0 && tab < 10) images[static_cast<size_t>(tab)] = image;
  }
  bool OutputPageActive() const override { return outputPage; }
  void RecentFilesChanged(const std::vector<std::string>& paths) override { recent = paths; }

  // Counts how many times a named call was recorded. It only sees the hooks that push to calls,
  // not the ones that store into fields.
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }

  std::vector<std::string> calls;
  std::vector<std::pair<std::string, bool>> openList;
  std::string currentFile;
  int page = 0;
  // Tab 0 starts at 0 and every other tab at -1, so a test can tell which tabs were given an
  // image.
  std::array<int, 10> images{0, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  bool outputPage = false;
  std::vector<std::string> recent;
};
