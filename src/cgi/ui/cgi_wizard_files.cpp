// The wizard's file choosers and the View and Edit buttons beside them.
#include <QLineEdit>
#include <QPointer>

#include "cgi/ui/cgi_wizard_form.h"
#include "cgi/ui/line_edit_values.h"
#include "ide/help/open_in_browser.h"
#include "ide/state/project.h"
#include "ide/state/settings_keys.h"
#include "platform/launcher.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/ui/qt_launcher.h"

void TForm1::ShowMessage(const std::string& text) {
  TMessageBoxRequest request;
  request.Caption = "Quillmate";
  request.Text = text;
  s_.prompter->MessageBox(request);
}

std::string TForm1::ScriptFolder() const {
  if (!s_.project->mainScriptPath.empty()) return ExtractFilePath(s_.project->mainScriptPath);
  const std::string defdir = s_.owner.settings().defdir;
  return !defdir.empty() ? defdir : s_.owner.installFolder;
}

std::string TForm1::ChooseHtmlFile() const {
  TFileDialogRequest request;
  request.InitialDir = ScriptFolder();
  request.Filter = "HTML Files (*.htm;*.html)|*.htm;*.html";
  return s_.prompter->OpenFile(request).value_or(std::string());
}

void TForm1::ButtonSelectFormClick() {
  Refresh();
  const std::string path = ChooseHtmlFile();
  if (path.empty()) return;
  SetPath(FormEdit, path);
  ParseHtmlForm(path);
}

void TForm1::ButtonErrorHTMLClick() {
  const std::string path = ChooseHtmlFile();
  if (!path.empty()) SetPath(ErrorHTMLEdit, path);
}

void TForm1::ButtonHTMLOuputClick() {
  const std::string path = ChooseHtmlFile();
  if (!path.empty()) SetPath(EditHTMLOutput, path);
}

void TForm1::ViewFile(const QLineEdit* edit) {
  const std::string path = PathOf(edit);
  if (path.empty()) return;
  QPointer<TForm1> self(this);
  OpenInBrowser(*s_.launcher, s_.owner.installFolder, path, [self](const std::string& message) {
    if (self) self->ShowMessage(message);
  });
}

void TForm1::EditFile(const QLineEdit* edit) {
  const std::string path = PathOf(edit);
  if (path.empty()) return;
  // The setting is a program with its own arguments; the file is one more argument. By
  // default the edit window is started.
  const std::string editor = s_.owner.settings().editor;
  std::string program;
  std::vector<std::string> args;
  if (EditorIsTheEditWindow(editor)) {
    program = FindHelperProgram("quilledit", s_.owner.installFolder);
    if (program.empty()) {
      ShowMessage("Cannot find the edit window program quilledit.");
      return;
    }
  } else {
    args = SplitCommand(editor);
    if (args.empty()) return;
    program = args.front();
    args.erase(args.begin());
  }
  args.push_back(path);
  if (!s_.launcher->StartDetached(program, args)) ShowMessage("Cannot start the text editor " + program + ".");
}

void TForm1::ButtonViewFormClick() { ViewFile(FormEdit); }
void TForm1::ButtonErrorViewClick() { ViewFile(ErrorHTMLEdit); }
void TForm1::ButtonViewOutputClick() { ViewFile(EditHTMLOutput); }
void TForm1::Button2Click() { EditFile(FormEdit); }
void TForm1::ButtonErrorEditClick() { EditFile(ErrorHTMLEdit); }
void TForm1::Button4Click() { EditFile(EditHTMLOutput); }
