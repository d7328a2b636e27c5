#pragma once
// Follows the address the browser shows during a browser test. A submission is the browser
// going from a page the IDE wrote (the local file qmform.htm or qmform2.htm it wrote last, not
// any page of that name) straight to the address its forms submit to (the local page res.htm
// beside it, or the remote URL the user set), with a query that starts with the hidden inputs
// of a form of that page, token included: the script of that form and the fields sent.
//
// Only the IDE knows a form's token (random, new for each page written, and out of reach of
// the page, which runs no script and loads nothing from the network), so neither a page nor
// anything else can make up a submission or choose its script.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The hidden input after QMS that carries a form's token.
inline constexpr const char* kFormTokenField = "QMT";

// A form of a page written for the browser: its token and the script its action names.
struct TFormTicket {
  std::string token;
  std::string scriptName;
  bool operator==(const TFormTicket&) const = default;
};

// A page written for the browser: the local file and where its forms submit (an absolute path
// for a local page, else a URL).
struct TFormPage {
  std::string path;
  std::string submitTo;
  std::vector<TFormTicket> forms;
};

struct TBrowserSubmission {
  std::string scriptName;  // the script of the form submitted
  std::string query;       // the fields after the hidden inputs, as the browser sent them
};

// Decodes a form value: "+" is a blank, "%XX" the byte XX; anything else stays.
std::string UrlDecodeValue(std::string_view text);

// The local path a "file:" address names (its host empty or "localhost"; "%XX" decoded, query
// and fragment dropped, "." and ".." segments resolved); empty for any other address.
std::string LocalPathOfAddress(std::string_view address);

class TBrowserAddressTracker {
 public:
  // One poll's address. The part before the last "?" is compared, without case, with the
  // previous one: the same address (a reload) changes nothing; a new one sets the form flag
  // to 1 when the previous was the local file of the form copy, 2 when it was that of the run
  // output with a form, else 0. An empty address or an "about:" page (a tab still loading) is
  // passed over.
  void Observe(std::string_view address);
  // Makes the tracker treat ADDRESS as the previous one (a page it opened itself), so that
  // the next address is compared with it.
  void SetPrevious(std::string_view address);

  // The page just written for MODE (0 the form copy, 1 a run's output): only its forms are
  // submissions from now on. A new form copy also ends those of the last output.
  void SetForms(int mode, TFormPage page);

  // The submission the last address carries: form flag set, the address is where the forms of
  // the page that was left submit, and its query starts with
  // "?QMINST=<flag>&QMS=<name>&QMT=<token>", followed by "&" and the fields or by nothing,
  // where the token is one of a form of that page.
  std::optional<TBrowserSubmission> Submission() const;
  // A run started from the submission: it is not taken again.
  void ClearFormFlag() { formFlag_ = 0; }

  int FormFlag() const { return formFlag_; }
  // The query part of the last address, "?" included (empty when it had none).
  const std::string& Query() const { return query_; }

 private:
  std::string previous_;  // lower-cased, without its query
  std::string page_;      // the last address without its query, as shown
  std::string query_;
  int formFlag_ = 0;
  TFormPage pages_[2];  // the form copy, the last run's output
};
