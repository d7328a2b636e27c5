#pragma once
// A tab sheet for the tests: it remembers its caption, whether its tab is shown and the
// editor placed on it (none, or the one it starts with).
#include <string>

#include "ide/state/script_editor.h"

class TFakeTabSheet : public ITabSheet {
 public:
  explicit TFakeTabSheet(IScriptEditor* editor = nullptr, bool visible = true) : editor(editor), visible(visible) {}
  std::string Caption() const override { return caption; }
  void SetCaption(const std::string& c) override { caption = c; }
  bool TabVisible() const override { return visible; }
  void SetTabVisible(bool v) override { visible = v; }
  IScriptEditor* Editor() const override { return editor; }
  void PlaceEditor(IScriptEditor* e) override { editor = e; }

  IScriptEditor* editor;
  std::string caption;
  bool visible;
};
