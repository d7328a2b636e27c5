#include "cgi/browser/browser_form_files.h"

#include <cctype>
#include <cstdint>
#include <random>

#include "cgi/browser/cgi_output.h"
#include "cgi/browser/form_copy_policy.h"
#include "cgi/browser/form_rewrite.h"
#include "cgi/browser/page_charset.h"
#include "platform/atomic_file.h"
#include "platform/exceptions.h"
#include "platform/folder_trust.h"
#include "platform/paths.h"
#include "platform/private_files.h"
#include "platform/stream.h"

namespace {
constexpr size_t kShortestFormPath = 7;
constexpr const char* kDummyPage =
    "<html><head><title>Quillmate</title></head><body><p>The form was sent to Quillmate.</p></body></html>\n";

// 128 random bits as 32 hex digits: a token no page can guess.
std::string NewFormToken() {
  static std::random_device source;
  constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (int word = 0; word < 4; ++word) {
    uint32_t bits = source();
    for (int digit = 0; digit < 8; ++digit, bits >>= 4) token += kHex[bits & 0xF];
  }
  return token;
}

// Writes TEXT as PATH, the user's alone (a page holds the form's token); the message naming
// PATH when it could not be written.
std::string WritePage(const std::string& path, const std::string& text) {
  try {
    ReplaceFileFrom(path, [&](TStream& s) { s.WriteBuffer(text); }, kPrivateFileAccess, TReplaceWay::Whole);
  } catch (const Exception& e) {
    return "Cannot write " + path + ": " + e.Message();
  }
  return {};
}

// DEBUG2 made (0700) and judged: the browser loads its pages from there, and a page holds the
// token that starts a run. The message naming what failed, or empty.
std::string UsableTestFolder(const std::string& debug2Folder) {
  if (!MakePrivateFolder(debug2Folder)) return "Cannot make the folder " + debug2Folder + ".";
  return FolderTrustProblem(debug2Folder);
}
}  // namespace

TBrowserFormResult PrepareBrowserForm(const TBrowserFormRequest& request) {
  TBrowserFormResult r;
  if (request.useRemoteUrl) {
    const std::string url = CompletedRemoteUrl(request.remoteUrl);
    if (url.empty()) {
      r.message = "Enter the internet/intranet URL that your forms are sent to, or clear \"Use internet/intranet URL:\".";
      return r;
    }
    if (!IsWebUrl(url)) {
      r.message = "The internet/intranet URL " + url + " is no web address: it must begin with http:// or https://.";
      return r;
    }
  }
  std::string source;
  if (request.mode == 0) {
    if (request.formPath.size() < kShortestFormPath) {
      r.message = "You must select an HTML form.";
      r.focusFormPath = true;
      return r;
    }
    TFileContents file = ReadFileNow(request.formPath);
    if (file.State != TFileState::Read) {
      r.message = "Cannot open the HTML form " + request.formPath +
                  (file.Error.empty() ? std::string(".") : ": " + file.Error + ".");
      return r;
    }
    source = std::move(file.Bytes);
  } else {
    source = request.outputText;
  }
  // The browser shows the body a web server would send, never the header lines; read as the
  // browser would read the original, written as UTF-8 behind a byte order mark, which the browser
  // obeys before anything the page declares: it shows what was read here.
  const TUtf8Page page = PageAsUtf8(ReadCgiOutput(source).body);
  r.submitTo = SubmitAddress(request);
  TFormRewrite rewrite =
      RewriteFormsForBrowser(page.text, request.mode, request.useRemoteUrl ? r.submitTo : std::string("res.htm"),
                             NewFormToken, request.ownScript, page.label == "UTF-8" ? std::string() : page.label);
  // Every page gets the policy: one without a form may still run scripts or load from the network.
  const std::string text = std::string(kUtf8ByteOrderMark) +
                           WithFormCopyPolicy(rewrite.text, FormActionSource(r.submitTo));
  if (r.message = UsableTestFolder(request.debug2Folder); !r.message.empty()) return r;
  r.path = request.debug2Folder + BrowserFormFileName(request.mode, rewrite.formsRewritten);
  r.message = WritePage(r.path, text);
  r.done = r.message.empty();
  if (r.done) r.forms = std::move(rewrite.forms);
  return r;
}

std::string SubmitAddress(const TBrowserFormRequest& request) {
  return request.useRemoteUrl ? CompletedRemoteUrl(request.remoteUrl) : request.debug2Folder + "res.htm";
}

std::string CompletedRemoteUrl(std::string_view typed) {
  while (!typed.empty() && std::isspace(static_cast<unsigned char>(typed.front()))) typed.remove_prefix(1);
  while (!typed.empty() && std::isspace(static_cast<unsigned char>(typed.back()))) typed.remove_suffix(1);
  if (typed.empty()) return {};
  // As a browser's address bar takes it: a host without a scheme is a web address.
  if (typed.find("://") != std::string_view::npos) return std::string(typed);
  if (typed.starts_with("//")) return "http:" + std::string(typed);
  return "http://" + std::string(typed);
}

bool IsWebUrl(std::string_view url) {
  std::string scheme;
  for (char c : url.substr(0, url.find("://"))) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return url.find("://") != std::string_view::npos && (scheme == "http" || scheme == "https") &&
         url.size() > scheme.size() + 3;
}

std::string MakeBrowserTestFolder(const std::string& debug2Folder) {
  if (std::string problem = UsableTestFolder(debug2Folder); !problem.empty()) return problem;
  std::string page = debug2Folder + "res.htm";
  if (ReadFileNow(page).State == TFileState::Read) return {};
  return WritePage(page, kDummyPage);
}
