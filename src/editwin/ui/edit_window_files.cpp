// quilledit's file commands: loading at the first show, Save, Save As, the question when the
// window closes with changes, printing and help. Every failure of the control is caught here
// and shown; none reaches Qt's event loop.
#include <QCloseEvent>
#include <QPrinter>
#include <QShowEvent>

#include "editor/transfer/binary_check.h"
#include "editor/ui/qt_printer.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "editwin/save_as_name.h"
#include "editwin/ui/edit_window.h"
#include "editwin/window_caption.h"
#include "ide/ui/edit_components.h"
#include "platform/help_service.h"
#include "platform/kept_copy_offer.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/ui/text_codec.h"

namespace {
constexpr const char* kSaveFilter = "Perl Files|*.pl;*.pm;*.cgi;*.plx";
}  // namespace

void TEditWindow::ShowError(const std::string& text) {
  TMessageBoxRequest request;
  request.Caption = "Quillmate";
  request.Text = text;
  request.Type = mtError;
  services_.prompter->MessageBox(request);
}

void TEditWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_ || event->spontaneous()) return;
  shown_ = true;
  FormShow();
}

// First show: the file of the command line. Whatever exists under the name but cannot be read
// (a folder, a FIFO, a file without read access) is named in a message and the window keeps no
// path, so no Save can write the empty editor over it. A missing file is a new one.
void TEditWindow::FormShow() {
  TVizodiVidu& c = TextEditor->Control();
  c.Clear();
  path_ = services_.path;
  // Files whose save was cut off when a program ended get their old text offered back
  // before the file is read.
  OfferKeptCopies(*services_.prompter, "Quillmate");
  if (!path_.empty()) stamp_ = FileStampOf(path_);  // before the read: a change meanwhile makes it differ
  if (!path_.empty() && (FileExists(path_) || DirectoryExists(path_))) {
    try {
      c.LoadFromFile(path_);
      // A file that is no text is shown and kept all the same; the user hears of it once.
      if (FileLooksBinary(path_)) {
        TMessageBoxRequest request;
        request.Caption = "Quillmate";
        request.Text = SMayBeBinary;
        request.Type = mtWarning;
        services_.prompter->MessageBox(request);
      }
    } catch (const std::exception& e) {
      ShowError(e.what());
      c.Clear();
      path_.clear();
      stamp_.reset();
    }
  }
  if (!path_.empty()) ShowFileName();
  c.SetModified(false);
  ShowModified();
  // The started program's window takes the keys, even where no window manager hands them on.
  FocusEditor();
  activateWindow();
}

void TEditWindow::ShowFileName() {
  setWindowTitle(DecodePath(EditWindowCaption(path_)));
  appTitle_ = EditWindowAppTitle(path_);
}

bool TEditWindow::WriteTo(const std::string& path) {
  TVizodiVidu& c = TextEditor->Control();
  // LF unless the user asked for CR LF: a "#!" line ending in CR names no interpreter here.
  c.SetSaveFormat(settingsFile_.ReadInt(TSetting::unixsave) != 0 ? TVizodiVidu::sfUNIX : TVizodiVidu::sfTEXT);
  const bool fromOwn = stamp_ && path == path_ && FileStampOf(path) == *stamp_;
  try {
    c.SaveToFile(path);
  } catch (const std::exception& e) {
    // A write that failed moved the file's times all the same: no other program's change for
    // the next save to ask about.
    if (fromOwn) stamp_ = FileStampOf(path);
    ShowError(e.what());
    return false;
  }
  stamp_ = FileStampOf(path);
  ShowModified();
  return true;
}

bool TEditWindow::MayWriteOver() {
  if (!stamp_) return true;
  const TFileStamp now = FileStampOf(path_);
  if (!now.Exists || now == *stamp_) return true;
  TMessageBoxRequest ask;
  ask.Caption = "Quillmate Editor Window";
  ask.Text = ChangedOutsideQuestion(ExtractFileName(path_));
  ask.Buttons = mbYesNo;
  ask.Type = mtConfirmation;
  ask.DefaultResult = mrNo;
  return services_.prompter->MessageBox(ask) == mrYes;
}

bool TEditWindow::FileSaveClick() {
  if (path_.empty()) return FileSaveAsClick();
  if (!MayWriteOver()) {
    FocusEditor();
    return false;
  }
  return WriteTo(path_);
}

// The overwrite question is asked about the name that is written (".pl" appended), not the
// name the dialog was given.
bool TEditWindow::FileSaveAsClick() {
  TFileDialogRequest request;
  request.FileName = path_;
  request.Filter = kSaveFilter;
  request.Options = ofHideReadOnly;
  const std::optional<std::string> chosen = services_.prompter->SaveFile(request);
  if (!chosen || chosen->empty()) return false;
  const std::string name = SaveAsFileName(*chosen);
  if (FileExists(name)) {
    TMessageBoxRequest ask;
    ask.Caption = "Confirm Save As";
    ask.Text = name + " already exists.\nDo you want to replace it?";
    ask.Buttons = mbYesNo;
    ask.Type = mtWarning;
    ask.DefaultResult = mrNo;
    if (services_.prompter->MessageBox(ask) != mrYes) return false;
  }
  if (!WriteTo(name)) return false;
  path_ = name;
  ShowFileName();
  return true;
}

void TEditWindow::closeEvent(QCloseEvent* event) {
  FormCloseQuery(event);
  if (!event->isAccepted()) return;
  // The tool windows and the help window go with the edit window.
  components_->CloseWindows();
  if (ownHelp_) ownHelp_->close();
}

void TEditWindow::FormCloseQuery(QCloseEvent* event) {
  if (!TextEditor->Control().GetModified()) {
    event->accept();
    return;
  }
  if (isMinimized() || isMaximized()) showNormal();
  TMessageBoxRequest ask;
  ask.Caption = "Quillmate Editor Window";
  ask.Text = "Save changes to " + (path_.empty() ? std::string("Untitled") : path_) + "?";
  ask.Buttons = mbYesNoCancel;
  ask.Type = mtConfirmation;
  switch (services_.prompter->MessageBox(ask)) {
    case mrYes:
      if (FileSaveClick()) event->accept();
      else event->ignore();
      return;
    case mrNo:
      event->accept();
      return;
    default:
      event->ignore();
      return;
  }
}

// ---- Printing and help -------------------------------------------------------------------

void TEditWindow::PrintEditor(bool selection) {
  TVizodiVidu& c = TextEditor->Control();
  QPrinter printer(QPrinter::HighResolution);
  if (!services_.printDialog || !services_.printDialog(printer)) return;
  try {
    TQtPrinter target(printer);
    c.SetPrinter(&target);
    if (selection) c.PrintSelection();
    else c.Print();
  } catch (const std::exception& e) {
    c.SetPrinter(nullptr);
    ShowError(e.what());
    return;
  }
  c.SetPrinter(nullptr);
}

void TEditWindow::FilePrintClick() { PrintEditor(false); }
void TEditWindow::PrintSelectionClick() { PrintEditor(true); }

void TEditWindow::HelpContentsClick() { services_.help->ShowContents(); }
void TEditWindow::FaqClick() { services_.help->ShowFaq(); }
void TEditWindow::PerlFunctionReferenceClick() { services_.help->ShowPerlFunctionReference(); }
