#pragma once
// The browser test's pages in DEBUG2: the copy of a form file (qmform.htm), a run's output
// with a form (qmform2.htm) or without one (qmout.htm), and the dummy page res.htm that the
// copies submit to.
#include <string>
#include <string_view>
#include <vector>

#include "cgi/browser/browser_address_tracker.h"

struct TBrowserFormRequest {
  int mode = 0;              // 0: the form file FORMPATH; 1: a run's output OUTPUTTEXT
  std::string formPath;      // EditBrowserTestPath
  std::string outputText;    // the output pane's text
  bool useRemoteUrl = false;  // CheckRemoteConnection
  std::string remoteUrl;      // EditRemoteURL
  std::string debug2Folder;   // ends in "/"
  std::string ownScript;      // mode 1: the script whose output it is (its tab's caption)
};

struct TBrowserFormResult {
  bool done = false;
  std::string path;            // the page written
  std::string message;         // what to show when not done
  bool focusFormPath = false;  // the form path was too short: the focus goes to its edit
  std::vector<TFormTicket> forms;  // the page's forms and their tokens
  std::string submitTo;            // where they submit (SubmitAddress)
};

// Where the forms of a page written for REQUEST submit: the local page res.htm of DEBUG2, or
// the remote URL the user set (CompletedRemoteUrl).
std::string SubmitAddress(const TBrowserFormRequest& request);
// The URL the user typed, blanks cut, as a browser's address bar completes it: "http://" in
// front of one without a scheme ("host/cgi-bin/t.cgi", "//host/t.cgi"). Empty when nothing
// was typed.
std::string CompletedRemoteUrl(std::string_view typed);
// True for an "http://" or "https://" address with something after the scheme.
bool IsWebUrl(std::string_view url);

// Keeps only the body after the source's CGI header block (ReadCgiOutput), reads it as a
// browser would (PageAsUtf8), rewrites its form tags (RewriteFormsForBrowser, each form with a
// new random token), puts the form copy's policy on the page (nothing of it runs or loads from
// the network, no refresh; see form_copy_policy.h), and writes the page into DEBUG2 as UTF-8
// behind a byte order mark (DEBUG2 made again when it went missing). Nothing is written when
// the form file cannot be read or the remote URL is no web address; every failure is a message
// naming it.
TBrowserFormResult PrepareBrowserForm(const TBrowserFormRequest& request);

// Makes DEBUG2 (private, 0700) and its res.htm (kept when it exists). The message naming what
// failed, or refusing a DEBUG2 that someone else could fill (folder_trust.h), or empty.
std::string MakeBrowserTestFolder(const std::string& debug2Folder);
