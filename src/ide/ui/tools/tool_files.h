#pragma once
// What the regular-expression tester and the editor scripts share around a perl run: the
// temporary files of the install folder, the editor's selection, and the check that the
// text a run started from is still there when its result comes back.
#include <QPointer>
#include <string>

#include "editor/ui/vizodi_vidu_widget.h"
#include "platform/prompter.h"

// install folder + "qmtemp.pl" and + "qmtemp.txt".
std::string TempScriptPath(const std::string& installFolder);
std::string TempTextPath(const std::string& installFolder);
void DeleteTempFiles(const std::string& installFolder);

// Writes BYTES to PATH afresh, the user's alone (0600); on failure shows a message naming the
// file and answers false.
bool WriteToolFile(TPrompter& prompter, const std::string& path, const std::string& bytes);

// The quiet message box of these windows, caption "Quillmate", OK.
void QuillmateMessage(TPrompter& prompter, const std::string& text);

// The selection of CONTROL: anchor (Start) and caret (End).
TChRange SelectionOf(TVizodiVidu& control);
void Select(TVizodiVidu& control, int anchor, int caret);

// The editor and text a run started from.
class TRunOrigin {
 public:
  explicit TRunOrigin(TVizodiViduWidget* editor);
  // The editor, when it still exists and its text is as it was; else nullptr.
  TVizodiViduWidget* Unchanged() const;
  TChRange Selection() const { return selection_; }

 private:
  QPointer<TVizodiViduWidget> editor_;
  std::string text_;
  TChRange selection_{};
};
