// The wizard's file choosers and the View and Edit buttons beside them.
#include <QLineEdit>
#include <QPointer>

#include "cgi/ui/cgi_wizard_form.h"
#include "cgi/ui/line_edit_values.h"
#include "platform/open_in_browser.h"
#include "platform/launcher.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/ui/keyboard_handback.h"
#include "platform/ui/qt_launcher.h"

// Shown with the request's default type and buttons; the answer is ignored.
void TCgiWizardForm::ShowMessage(const std::string& text) {
  TMessageBoxRequest request;
  request.Caption = "Quillmate";
  request.Text = text;
  s_.prompter->MessageBox(request);
}

std::string TCgiWizardForm::ScriptFolder() const {
  const std::string mainScript = s_.owner.mainScriptPath();
  // Folder choice: the main script's folder when there is one, else the settings' defdir, else the
  // install folder.
  if (!mainScript.empty()) return ExtractFilePath(mainScript);
  const std::string defdir = s_.owner.settings().defdir;
  return !defdir.empty() ? defdir : s_.owner.installFolder;
}

std::string TCgiWizardForm::ChooseHtmlFile() const {
  TFileDialogRequest request;
  request.InitialDir = ScriptFolder();
  request.Filter = "HTML Files (*.htm;*.html)|*.htm;*.html";
  // A cancelled dialog gives an empty path, which every caller ignores.
  return s_.prompter->OpenFile(request).value_or(std::string());
}

void TCgiWizardForm::ButtonSelectFormClick() {
  Refresh();
  const std::string path = ChooseHtmlFile();
  // ParseHtmlForm runs only for a chosen file; on cancel the wizard is unchanged.
  if (!path.empty()) ParseHtmlForm(path);
}

void TCgiWizardForm::ButtonErrorHTMLClick() {
  const std::string path = ChooseHtmlFile();
  if (!path.empty()) SetPath(ErrorHTMLEdit, path);
}

void TCgiWizardForm::ButtonHtmlOutputClick() {
  const std::string path = ChooseHtmlFile();
  if (!path.empty()) SetPath(EditHTMLOutput, path);
}

void TCgiWizardForm::ViewFile(const QLineEdit* edit) {
  const std::string path = PathOf(edit);
  if (path.empty()) return;
  // The callbacks may run after the wizard has been destroyed; the QPointer then is null and they
  // do nothing.
  QPointer<TCgiWizardForm> self(this);
  // Without a window manager the browser's window took the keys with it: once it has gone,
  // the wizard takes them back.
  OpenInBrowser(
      *s_.launcher, s_.owner.installFolder, path,
      [self](const std::string& message) {
        if (self) self->ShowMessage(message);
      },
      [self] {
        if (self) TakeKeyboardBack(*self->window());
      });
}

void TCgiWizardForm::EditFile(const QLineEdit* edit) {
  const std::string path = PathOf(edit);
  if (path.empty()) return;
  // The setting is a program with its own arguments; the file is one more argument. By
  // default the edit window is started.
  const std::string editor = s_.owner.settings().editor;
  std::string program;
  std::vector<std::string> args;
  // An empty editor setting means the bundled edit window, looked up in the install folder.
  if (editor.empty()) {
    program = FindHelperProgram("quilledit", s_.owner.installFolder);
    if (program.empty()) {
      ShowMessage("Cannot find the edit window program quilledit.");
      return;
    }
  } else {
    // For example, a setting "ed -x" gives program ed with argument -x, then the path; a setting
    // that splits into nothing does nothing, with no message.
    args = SplitCommand(editor);
    if (args.empty()) return;
    program = args.front();
    args.erase(args.begin());
  }
  args.push_back(path);
  if (!s_.launcher->StartDetached(program, args)) ShowMessage("Cannot start the text editor " + program + ".");
}

void TCgiWizardForm::ButtonViewFormClick() { ViewFile(FormEdit); }
void TCgiWizardForm::ButtonErrorViewClick() { ViewFile(ErrorHTMLEdit); }
void TCgiWizardForm::ButtonViewOutputClick() { ViewFile(EditHTMLOutput); }
void TCgiWizardForm::ButtonEditFormClick() { EditFile(FormEdit); }
void TCgiWizardForm::ButtonErrorEditClick() { EditFile(ErrorHTMLEdit); }
void TCgiWizardForm::ButtonEditHtmlClick() { EditFile(EditHTMLOutput); }
