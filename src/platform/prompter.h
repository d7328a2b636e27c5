#pragma once
// Questions to the user: message boxes and the open and save file dialogs. Windows and
// commands take a TPrompter; the program passes the real one (platform/ui/qt_prompter.h),
// tests a TScriptedPrompter (platform/scripted_prompter.h) that answers from a queue.
//
// Captions, texts, titles and filters are bytes in the program's encoding like all text of the core;
// paths are the file system's own bytes, as the core hands them to the file functions.
#include <optional>
#include <string>

#include "platform/modal_result.h"

// The kind of a message; it chooses the icon (none for mtCustom, the question mark for
// mtConfirmation).
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll };
// Every button, in the order a message box shows them.
inline constexpr TMsgDlgBtn kMsgDlgButtons[] = {mbYes,   mbNo,     mbOK,  mbCancel,  mbAbort,
                                                mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll};
// A set of buttons (bit 1 << TMsgDlgBtn each).
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons MsgDlgButton(TMsgDlgBtn b) { return 1u << b; }
inline constexpr TMsgDlgButtons mbOKOnly = MsgDlgButton(mbOK);
inline constexpr TMsgDlgButtons mbOKCancel = MsgDlgButton(mbOK) | MsgDlgButton(mbCancel);
inline constexpr TMsgDlgButtons mbYesNo = MsgDlgButton(mbYes) | MsgDlgButton(mbNo);
inline constexpr TMsgDlgButtons mbYesNoCancel = mbYesNo | MsgDlgButton(mbCancel);
inline constexpr TMsgDlgButtons mbAbortRetryIgnore =
    MsgDlgButton(mbAbort) | MsgDlgButton(mbRetry) | MsgDlgButton(mbIgnore);
inline constexpr TMsgDlgButtons mbRetryCancel = MsgDlgButton(mbRetry) | MsgDlgButton(mbCancel);

// The answer a button gives.
TModalResult ModalResultOf(TMsgDlgBtn button);

struct TMessageBoxRequest {
  std::string Caption;
  std::string Text;
  TMsgDlgButtons Buttons = mbOKOnly;
  TMsgDlgType Type = mtCustom;
  // The answer of the button that Enter presses; mrNone: OK, else Yes, else Retry, else
  // the first one.
  TModalResult DefaultResult = mrNone;
};

// True when one of REQUEST's buttons answers RESULT.
bool Offers(const TMessageBoxRequest& request, TModalResult result);
// The answer of the default button of REQUEST (see DefaultResult).
TModalResult DefaultAnswer(const TMessageBoxRequest& request);

// Options of the file dialogs (a set).
using TOpenOptions = unsigned;
inline constexpr TOpenOptions ofOverwritePrompt = 0x01;  // save: ask before replacing a file
inline constexpr TOpenOptions ofHideReadOnly = 0x02;     // no "open read-only" box
inline constexpr TOpenOptions ofPathMustExist = 0x04;    // the chosen folder must exist
inline constexpr TOpenOptions ofFileMustExist = 0x08;    // open: the chosen file must exist

struct TFileDialogRequest {
  std::string Title;       // empty: "Open" or "Save As"
  std::string InitialDir;  // where the dialog starts when FileName names no folder
  std::string FileName;    // the name (or path) shown at first
  // Pairs of description and patterns, all joined by "|":
  // "Perl Files|*.pl;*.pm|All Files (*.*)|*.*".
  std::string Filter;
  int FilterIndex = 1;     // 1-based: the pair chosen at first
  std::string DefaultExt;  // added to a name typed without extension ("pl", no dot)
  TOpenOptions Options = ofHideReadOnly;
};

class TPrompter {
 public:
  virtual ~TPrompter() = default;
  // Shows the message and returns the answer of the button pressed.
  virtual TModalResult MessageBox(const TMessageBoxRequest& request) = 0;
  // The chosen path, or nothing when the user cancelled.
  virtual std::optional<std::string> OpenFile(const TFileDialogRequest& request) = 0;
  virtual std::optional<std::string> SaveFile(const TFileDialogRequest& request) = 0;
};

// The class library's caption of a message kind ("Warning", "Error", "Information",
// "Confirm"; empty for mtCustom).
std::string MessageDlgCaption(TMsgDlgType type);
// A message box captioned after its kind, as the class library's message dialog shows it.
TModalResult MessageDlg(TPrompter& prompter, const std::string& text, TMsgDlgType type,
                        TMsgDlgButtons buttons, TModalResult defaultResult = mrNone);
