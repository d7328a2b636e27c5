#pragma once
// The browser test's copy of a form: every form tag submits by GET to a local dummy page (or
// the remote URL) and carries three hidden inputs, the page's kind (QMINST), the script (QMS)
// and the form's token (QMT), so that the address the browser shows after a submission tells
// which form of the copy was sent, with which fields.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cgi/browser/browser_address_tracker.h"

struct TFormRewrite {
  std::string text;
  int formsRewritten = 0;
  std::vector<TFormTicket> forms;  // one per form rewritten, in document order
};

// Rewrites every form tag of SOURCE. MODE 0 marks the copy of a form file (QMINST=1), mode 1 a
// run's output (QMINST=2). SUBMITTO is what the action becomes ("res.htm", or the remote URL);
// the form is sent by GET to its own tab (target _self). Each form gets a token of NEWTOKEN
// (letters and digits). A form whose action names no script (none, or an address without a
// file name) is sent to its own page, which is OWNSCRIPT's output (empty for a form file).
// With CHARSET (the page's, when it is not UTF-8), a form without accept-charset gets it. Tag
// and attribute names match without case; values may be quoted; the script name is written
// quoted and escaped. The query of a POST form's action follows the hidden inputs as hidden
// fields of its own (a browser sends it with the form's fields; that of a GET form it drops).
// One pass over SOURCE.
TFormRewrite RewriteFormsForBrowser(std::string_view source, int mode, std::string_view submitTo,
                                    const std::function<std::string()>& newToken, std::string_view ownScript = {},
                                    std::string_view charset = {});

// The file of DEBUG2 a prepared page goes to: "qmform.htm" (mode 0), "qmform2.htm" (mode 1 with
// a form), "qmout.htm" (mode 1 without).
std::string BrowserFormFileName(int mode, int formsRewritten);

// The script name an action names: the action up to its query ("?") or fragment ("#"), after
// its last "\" and last "/", trailing blanks cut.
std::string ScriptNameOfAction(std::string_view action);
