#pragma once
// The browser test's copy of a form: every form tag submits by GET to a local dummy page (or
// the remote URL) and carries two hidden inputs naming the script (QMINST, QMS), so that the
// address the browser shows after a submission tells which script to run with which fields.
#include <string>
#include <string_view>

struct TFormRewrite {
  std::string text;
  int formsRewritten = 0;
};

// Rewrites every form tag of SOURCE that has an action. MODE 0 marks the copy of a form file
// (QMINST=1), mode 1 a run's output (QMINST=2). SUBMITTO is what the action becomes ("res.htm",
// or the remote URL). Tag and attribute names match without case; values may be quoted; the
// script name is written quoted and escaped. The query of a POST form's action follows the
// hidden inputs as hidden fields of its own (a browser sends it with the form's fields; that
// of a GET form it drops). One pass over SOURCE.
TFormRewrite RewriteFormsForBrowser(std::string_view source, int mode, std::string_view submitTo);

// TEXT without the first "Content-type: text/html" (else "Content-Type: text/html"): those
// 23 characters only, so text before the header stays.
std::string RemoveContentTypeHeader(std::string_view text);
// The text after the first content-type header (TEXT itself when it has none): what "View in
// Browser" and chaining show.
std::string TextAfterContentType(std::string_view text);

// The file of DEBUG2 a prepared page goes to: "qmform.htm" (mode 0), "qmform2.htm" (mode 1 with
// a form), "qmout.htm" (mode 1 without).
std::string BrowserFormFileName(int mode, int formsRewritten);

// The script name an action names: the action up to its query ("?") or fragment ("#"), after
// its last "\" and last "/", trailing blanks cut.
std::string ScriptNameOfAction(std::string_view action);
