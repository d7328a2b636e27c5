// Starting other programs from the main window: the edit window and the external editor.
#include <QPointer>

#include "ide/ui/main_window/ide_window.h"
#include "platform/launcher.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/ui/keyboard_handback.h"
#include "platform/ui/qt_launcher.h"

void TIdeWindow::OpenInEditWindowClick() {
  const TIdeState& s = *state_;
  TFileDialogRequest request;
  request.Title = "Open in New Edit Window";
  request.Filter = "Perl Files (*.cgi; *.pl*; *.pm;*.plx)|*.cgi;*.pl;*.pm;*.plx|Alll Files (*.*)|*.*";
  request.Options = ofHideReadOnly | ofPathMustExist;
  // The folder of the main script, else the default folder, else the install folder.
  request.InitialDir = !s.project.mainScriptPath.empty() ? ExtractFilePath(s.project.mainScriptPath)
                       : !s.settings.defdir.empty() ? s.settings.defdir
                                                    : s.installFolder;
  const std::optional<std::string> path = services_.prompter->OpenFile(request);
  if (!path) return;
  const std::string program = FindHelperProgram("quilledit", s.installFolder);
  if (program.empty()) return;  // as a failed start: no message
  // The edit window takes the keys; when it closes the main window takes them back, even
  // where no window manager would.
  services_.launcher->StartWatchingEnd(program, {*path}, [window = QPointer<TIdeWindow>(this)] {
    if (window) TakeKeyboardBack(*window);
  });
}

void TIdeWindow::SpeedButtonExtEditClick() {
  const TIdeState& s = *state_;
  if (s.settings.exteditor.empty()) {
    TMessageBoxRequest request;
    request.Caption = "Quillmate";
    request.Text = "You must select an external editor.";
    services_.prompter->MessageBox(request);
    return;
  }
  std::string path;
  if (s.documents.activeDocument == 0) {
    path = s.project.mainScriptPath;
  } else if (const editor_rec* rec = s.documents.ActiveRecord()) {
    path = rec->path;
  }
  // The setting is a program with its own arguments; the file is one more argument.
  std::vector<std::string> args = SplitCommand(s.settings.exteditor);
  if (args.empty()) return;
  const std::string program = args.front();
  args.erase(args.begin());
  args.push_back(path);
  services_.launcher->StartDetached(program, args);
}
