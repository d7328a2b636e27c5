#pragma once
// The editor of a script tab and the sheet that shows it, as the IDE core sees them.
// The main window implements both over its editor controls and tab pages; tests use fakes.
#include <string>

// A script tab's editor control. The core keeps and compares these pointers; it never owns
// the editor (the window does).
class IScriptEditor {
 public:
  virtual ~IScriptEditor() = default;
  // Replaces the text with the file's (line ends normalised) and empties the undo log; raises
  // an Exception when the file cannot be read, leaving the text as it was.
  virtual void LoadFromFile(const std::string& path) = 0;
  // Writes the text with CR LF line ends, replacing the file atomically with its permissions
  // kept; raises an Exception (the file as it was) when it cannot.
  virtual void SaveToFile(const std::string& path) = 0;
  // The whole text, lines joined with CR LF.
  virtual std::string Text() const = 0;
  // The text as the editor holds it, which a run copies: no line end is added after the last
  // line (a script's DATA section reads what it holds).
  virtual std::string HeldText() const { return Text(); }
  // The caret's script line, 1-based: where Run to Cursor and a step from here go.
  virtual int CaretLine() const { return 1; }
  // The whole text as a save with LF line ends writes it. The editor control also keeps the
  // lone CRs and LF CR pairs of its file on the lines not edited since; this plain form turns
  // each CR LF of Text() into LF.
  virtual std::string UnixFileText() {
    const std::string text = Text();
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] != '\r' || i + 1 >= text.size() || text[i + 1] != '\n') out += text[i];
    return out;
  }
  // BYTES, which UnixFileText gave, are now the file's.
  virtual void TextSaved(const std::string& bytes) { (void)bytes; }
  // Empties the text, the undo log, the bookmarks and every mark and glyph, as in a fresh
  // editor, so that a tab that takes this editor over starts clean.
  virtual void ClearAll() = 0;
  virtual bool Modified() const = 0;
  // False: not modified, with a fresh undo log (a load, a new text).
  virtual void SetModified(bool modified) = 0;
  // The text was just written to its file: not modified, but the undo log stays, so Undo goes
  // back past the save (and the text reads modified again).
  virtual void MarkSaved() { SetModified(false); }
  // Takes the keyboard focus when it can.
  virtual void Focus() = 0;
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
