#pragma once
// The browser test's pages in DEBUG2: the copy of a form file (qmform.htm), a run's output
// with a form (qmform2.htm) or without one (qmout.htm), and the dummy page res.htm that the
// copies submit to.
#include <string>
#include <vector>

#include "cgi/browser/browser_address_tracker.h"

struct TBrowserFormRequest {
  int mode = 0;              // 0: the form file FORMPATH; 1: a run's output OUTPUTTEXT
  std::string formPath;      // EditBrowserTestPath
  std::string outputText;    // the output pane's text
  bool useRemoteUrl = false;  // CheckRemoteConnection
  std::string remoteUrl;      // EditRemoteURL
  std::string debug2Folder;   // ends in "/"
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
// the remote URL the user set.
std::string SubmitAddress(const TBrowserFormRequest& request);

// Rewrites the source's form tags (RewriteFormsForBrowser, each form with a new random token),
// keeps only the body after the source's CGI header block (ReadCgiOutput), puts the form copy's policy on a page with a form (nothing of
// it runs or loads from the network, no refresh; see form_copy_policy.h), and writes
// the page into DEBUG2 (made again when it went missing). Nothing is written when the form
// file cannot be read; every failure is a message naming the file.
TBrowserFormResult PrepareBrowserForm(const TBrowserFormRequest& request);

// Makes DEBUG2 and its res.htm (kept when it exists). The message naming what failed, or empty.
std::string MakeBrowserTestFolder(const std::string& debug2Folder);
