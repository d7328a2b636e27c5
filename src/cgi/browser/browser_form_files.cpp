#include "cgi/browser/browser_form_files.h"

#include <cstdint>
#include <random>

#include "cgi/browser/cgi_output.h"
#include "cgi/browser/form_copy_policy.h"
#include "cgi/browser/form_rewrite.h"
#include "platform/atomic_file.h"
#include "platform/exceptions.h"
#include "platform/paths.h"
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

// Writes TEXT as PATH; the message naming PATH when it could not be written.
std::string WritePage(const std::string& path, const std::string& text) {
  try {
    ReplaceFileFrom(path, [&](TStream& s) { s.WriteBuffer(text); });
  } catch (const Exception& e) {
    return "Cannot write " + path + ": " + e.Message();
  }
  return {};
}
}  // namespace

TBrowserFormResult PrepareBrowserForm(const TBrowserFormRequest& request) {
  TBrowserFormResult r;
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
  // The browser shows the body a web server would send, never the header lines.
  TFormRewrite rewrite = RewriteFormsForBrowser(
      ReadCgiOutput(source).body, request.mode, request.useRemoteUrl ? request.remoteUrl : std::string("res.htm"), NewFormToken);
  std::string text = std::move(rewrite.text);
  r.submitTo = SubmitAddress(request);
  if (rewrite.formsRewritten > 0) text = WithFormCopyPolicy(text, FormActionSource(r.submitTo));
  ForceDirectories(request.debug2Folder);
  r.path = request.debug2Folder + BrowserFormFileName(request.mode, rewrite.formsRewritten);
  r.message = WritePage(r.path, text);
  r.done = r.message.empty();
  if (r.done) r.forms = std::move(rewrite.forms);
  return r;
}

std::string SubmitAddress(const TBrowserFormRequest& request) {
  return request.useRemoteUrl ? request.remoteUrl : request.debug2Folder + "res.htm";
}

std::string MakeBrowserTestFolder(const std::string& debug2Folder) {
  if (!ForceDirectories(debug2Folder) && !DirectoryExists(debug2Folder))
    return "Cannot make the folder " + debug2Folder + ".";
  std::string page = debug2Folder + "res.htm";
  if (ReadFileNow(page).State == TFileState::Read) return {};
  return WritePage(page, kDummyPage);
}
