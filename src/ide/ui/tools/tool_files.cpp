/*
 * Names, writes and removes the install folder's two temporary files, shows the tools' message
 * box, and reads or sets an editor's selection; TRunOrigin snapshots an editor's text and
 * selection when a run starts, so that Unchanged can later tell whether a result may still go
 * there.
 */
#include "ide/ui/tools/tool_files.h"

#include <cstdio>

#include "editor/control/vizodi_vidu.h"
#include "platform/private_files.h"

// The path is plain concatenation, so the folder must end in a separator: "/opt/q/" gives
// "/opt/q/qmtemp.pl".
std::string TempScriptPath(const std::string& installFolder) { return installFolder + "qmtemp.pl"; }
std::string TempTextPath(const std::string& installFolder) { return installFolder + "qmtemp.txt"; }

void DeleteTempFiles(const std::string& installFolder) {
  std::remove(TempScriptPath(installFolder).c_str());
  std::remove(TempTextPath(installFolder).c_str());
}

bool WriteToolFile(TPrompter& prompter, const std::string& path, const std::string& bytes) {
  // The script and the text it works on are the user's alone.
  if (!WritePrivateFile(path, bytes)) {
    QuillmateMessage(prompter, "Cannot write the file \"" + path + "\".");
    return false;
  }
  return true;
}

void QuillmateMessage(TPrompter& prompter, const std::string& text) {
  prompter.MessageBox({"Quillmate", text, mbOKOnly, mtCustom});
}

TChRange SelectionOf(TVizodiVidu& control) { return control.Selection(); }

void Select(TVizodiVidu& control, int anchor, int caret) { control.Select({anchor, caret}); }

TRunOrigin::TRunOrigin(TVizodiViduWidget* editor) : editor_(editor) {
  if (!editor) return;
  text_ = editor->Control().Text();
  selection_ = SelectionOf(editor->Control());
}

// The whole text and both selection ends must match; a destroyed editor reads as null through the
// QPointer.
TVizodiViduWidget* TRunOrigin::Unchanged() const {
  if (!editor_ || editor_->Control().Text() != text_ || SelectionOf(editor_->Control()).Start != selection_.Start ||
      SelectionOf(editor_->Control()).End != selection_.End)
    return nullptr;
  return editor_;
}
