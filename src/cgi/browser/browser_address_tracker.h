#pragma once
// Follows the address the browser shows during a browser test. When the address leaves a
// form copy (qmform.htm or qmform2.htm) for an address whose query starts with the hidden
// inputs of a form the IDE wrote into that copy, token included, that address is a
// submission: the script of that form and the fields sent.
//
// Only the IDE knows a form's token (random, new for each page written, and out of reach of
// the page's own scripts, which the copy does not run), so neither a page nor anything else
// can make up a submission or choose its script.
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

struct TBrowserSubmission {
  std::string scriptName;  // the script of the form submitted
  std::string query;       // the fields after the hidden inputs, as the browser sent them
};

// Decodes a form value: "+" is a blank, "%XX" the byte XX; anything else stays.
std::string UrlDecodeValue(std::string_view text);

class TBrowserAddressTracker {
 public:
  // One poll's address. The part before the last "?" is compared, without case, with the
  // previous one: the same address (a reload) changes nothing; a new one sets the form flag
  // to 1 when the previous contained "qmform.htm", 2 for "qmform2.htm", else 0. An empty
  // address or an "about:" page (a tab still loading) is passed over.
  void Observe(std::string_view address);
  // Makes the tracker treat ADDRESS as the previous one (a page it opened itself), so that
  // the next address is compared with it.
  void SetPrevious(std::string_view address);

  // The forms of the page just written for MODE (0 the form copy, 1 a run's output): only
  // theirs are submissions from now on. A new form copy also ends those of the last output.
  void SetForms(int mode, std::vector<TFormTicket> forms);

  // The submission the last address carries: form flag set, and its query starts with
  // "?QMINST=<flag>&QMS=<name>&QMT=<token>", followed by "&" and the fields or by nothing,
  // where the token is one of a form of the page that was left.
  std::optional<TBrowserSubmission> Submission() const;
  // A run started from the submission: it is not taken again.
  void ClearFormFlag() { formFlag_ = 0; }

  int FormFlag() const { return formFlag_; }
  // The query part of the last address, "?" included (empty when it had none).
  const std::string& Query() const { return query_; }

 private:
  std::string previous_;  // lower-cased, without its query
  std::string query_;
  int formFlag_ = 0;
  std::vector<TFormTicket> forms_[2];  // of the form copy, of the last run's output
};
