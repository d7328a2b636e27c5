/*
 * Turns dialog buttons into the answers they give and picks a message box's default answer from
 * the buttons it offers. MessageDlg builds a request captioned after its kind and hands it to a
 * prompter.
 */
#include "platform/prompter.h"

TModalResult ModalResultOf(TMsgDlgBtn button) {
  switch (button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
  }
  // Every button has a case above, so only a value outside the enum reaches this line.
  return mrNone;
}

bool Offers(const TMessageBoxRequest& request, TModalResult result) {
  for (TMsgDlgBtn b : kMsgDlgButtons) {
    if ((request.Buttons & MsgDlgButton(b)) && ModalResultOf(b) == result) return true;
  }
  return false;
}

TModalResult DefaultAnswer(const TMessageBoxRequest& request) {
  // A requested default counts only when an offered button gives it; for example, DefaultResult
  // mrNo with mbOKCancel falls through to mrOk.
  if (request.DefaultResult != mrNone && Offers(request, request.DefaultResult)) return request.DefaultResult;
  if (request.Buttons & MsgDlgButton(mbOK)) return mrOk;
  if (request.Buttons & MsgDlgButton(mbYes)) return mrYes;
  if (request.Buttons & MsgDlgButton(mbRetry)) return mrRetry;
  // A set without OK, Yes or Retry takes its first button in kMsgDlgButtons order, so
  // mbAbort|mbIgnore gives mrAbort; an empty set gives mrNone.
  for (TMsgDlgBtn b : kMsgDlgButtons) {
    if (request.Buttons & MsgDlgButton(b)) return ModalResultOf(b);
  }
  return mrNone;
}

std::string MessageDlgCaption(TMsgDlgType type) {
  switch (type) {
    case mtWarning: return "Warning";
    case mtError: return "Error";
    case mtInformation: return "Information";
    case mtConfirmation: return "Confirm";
    case mtCustom: break;
  }
  return {};
}

TModalResult MessageDlg(TPrompter& prompter, const std::string& text, TMsgDlgType type,
                        TMsgDlgButtons buttons, TModalResult defaultResult) {
  // The braces fill TMessageBoxRequest in member order; mtCustom gets an empty caption.
  return prompter.MessageBox({MessageDlgCaption(type), text, buttons, type, defaultResult});
}
