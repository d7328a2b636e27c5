#pragma once
// Script editors, sheets and hooks for the core tests of the document table and commands:
// the editor keeps its text in memory with CR LF line ends and reads and writes real files;
// the hooks record what the commands asked of the windows.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ide/documents/document_hooks.h"
#include "ide/state/script_editor.h"
#include "platform/atomic_file.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

class MemoryScriptEditor : public IScriptEditor {
 public:
  void LoadFromFile(const std::string& path) override {
    TFileContents f = ReadFileNow(path);
    if (f.State != TFileState::Read) throw EFOpenError("Cannot open file \"" + path + "\". " + f.Error);
    text.clear();
    for (size_t i = 0; i < f.Bytes.size(); ++i) {
      char c = f.Bytes[i];
      if (c == '\r' && i + 1 < f.Bytes.size() && f.Bytes[i + 1] == '\n') continue;
      if (c == '\n' || c == '\r') text += "\r\n";
      else text += c;
    }
    undoSteps = 0;
    ++loads;
  }
  void SaveToFile(const std::string& path) override {
    ReplaceFileFrom(path, [&](TStream& s) { s.WriteBuffer(text); });
    undoSteps = 0;
  }
  std::string Text() const override { return text; }
  void ClearAll() override {
    text.clear();
    undoSteps = 0;
    marks.clear();
  }
  bool Modified() const override { return undoSteps > 0; }
  void SetModified(bool m) override { undoSteps = m ? std::max(undoSteps, 1) : 0; }
  void Focus() override { ++focused; }

  // What the user types.
  void Type(const std::string& more) {
    text += more;
    ++undoSteps;
  }

  std::string text;
  int undoSteps = 0;
  std::vector<int> marks;  // bookmarks and glyphs, as far as these tests need them
  int loads = 0;
  int focused = 0;
};

// A sheet that starts with its own editor and takes the ones placed on it.
class MemoryTabSheet : public ITabSheet {
 public:
  explicit MemoryTabSheet(IScriptEditor* editor) : editor_(editor) {}
  std::string Caption() const override { return caption_; }
  void SetCaption(const std::string& c) override { caption_ = c; }
  bool TabVisible() const override { return visible_; }
  void SetTabVisible(bool v) override { visible_ = v; }
  IScriptEditor* Editor() const override { return editor_; }
  void PlaceEditor(IScriptEditor* e) override { editor_ = e; }

 private:
  IScriptEditor* editor_;
  std::string caption_;
  bool visible_ = true;
};

class RecordingDocumentHooks : public IDocumentHooks {
 public:
  void StopReset() override { calls.push_back("StopReset"); }
  void ClearTimers() override { calls.push_back("ClearTimers"); }
  void DebuggerReady() override { calls.push_back("DebuggerReady"); }
  void ClearWatches() override { calls.push_back("ClearWatches"); }
  void ProjectLoaded() override { calls.push_back("ProjectLoaded"); }
  void RebuildFormSimulation() override { calls.push_back("RebuildFormSimulation"); }
  void ClearReturnHistory() override { calls.push_back("ClearReturnHistory"); }
  void OpenListAdd(const std::string& path, bool checked) override {
    openList.push_back({path, checked});
  }
  void OpenListRemove(const std::string& path) override {
    for (auto it = openList.begin(); it != openList.end(); ++it)
      if (it->first == path) {
        openList.erase(it);
        break;
      }
  }
  void SetCurrentFile(const std::string& path) override { currentFile = path; }
  void ShowPage(int tab) override { page = tab; }
  void SetTabImage(int tab, int image) override {
    if (tab >= 0 && tab < 10) images[static_cast<size_t>(tab)] = image;
  }
  bool OutputPageActive() const override { return outputPage; }
  void RecentFilesChanged(const std::vector<std::string>& paths) override { recent = paths; }

  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }

  std::vector<std::string> calls;
  std::vector<std::pair<std::string, bool>> openList;
  std::string currentFile;
  int page = 0;
  std::array<int, 10> images{0, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  bool outputPage = false;
  std::vector<std::string> recent;
};
