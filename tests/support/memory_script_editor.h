#pragma once
// A script editor for the tests of the document table, the document commands, the run engine
// and the tool windows: it keeps its text in memory with CR LF line ends, reads and writes real
// files, and counts its loads and the times it took the focus; its caret is a line the test sets.
#include <algorithm>
#include <string>
#include <vector>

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
  int CaretLine() const override { return caretLine; }

  // What the user types.
  void Type(const std::string& more) {
    text += more;
    ++undoSteps;
  }

  std::string text;
  int undoSteps = 0;
  std::vector<int> marks;  // bookmarks and glyphs, as far as these tests need them
  int caretLine = 1;       // the caret's script line
  int loads = 0;
  int focused = 0;
};
