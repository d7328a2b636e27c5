#pragma once
// A script tab's editor as the document commands see it, over an editor widget. The main
// window keeps one per script sheet; a tab that takes a cleared editor over starts like a
// fresh one.
#include "ide/state/script_editor.h"

class TVizodiViduWidget;

class TVizodiScriptEditor : public IScriptEditor {
 public:
  explicit TVizodiScriptEditor(TVizodiViduWidget* widget) : widget_(widget) {}

  TVizodiViduWidget* Widget() const { return widget_; }

  void LoadFromFile(const std::string& path) override;
  void SaveToFile(const std::string& path) override;
  std::string Text() const override;
  std::string HeldText() const override;
  int CaretLine() const override;
  std::string UnixFileText() override;
  void TextSaved(const std::string& bytes) override;
  // Empties the text and the undo log and removes the numbered bookmarks, the line glyphs
  // and colours, the line tracks and the custom marks.
  void ClearAll() override;
  bool Modified() const override;
  void SetModified(bool modified) override;
  void MarkSaved() override;
  void Focus() override;

 private:
  TVizodiViduWidget* widget_;
};
