#pragma once
// The editor of a script tab and the sheet that shows it, as the IDE core sees them.
// The main window implements both over its editor controls and tab pages; tests use fakes.
#include <string>

// A script tab's editor control. The core keeps and compares these pointers; it never owns
// the editor (the window does).
class IScriptEditor {
 public:
  virtual ~IScriptEditor() = default;
};

// One of the ten script tab sheets of the main window.
class ITabSheet {
 public:
  virtual ~ITabSheet() = default;
  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual bool TabVisible() const = 0;
  virtual void SetTabVisible(bool visible) = 0;
  // The editor that sits on the sheet (its first child control).
  virtual IScriptEditor* Editor() const = 0;
  // Moves EDITOR, with its text, marks and undo history, onto this sheet.
  virtual void PlaceEditor(IScriptEditor* editor) = 0;
};
