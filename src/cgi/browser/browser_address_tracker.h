#pragma once
// Follows the addresses the browser shows during a browser test. A submission is a tab of the
// browser going from a page the IDE wrote (the local file qmform.htm or qmform2.htm it wrote last, not
// any page of that name) straight to the address its forms submit to (the local page res.htm
// beside it, or the remote URL the user set), with a query that starts with the hidden inputs
// of a form of that page, token included: the script of that form and the fields sent.
//
// Only the IDE knows a form's token (random, new for each page written, and out of reach of
// the page, which runs no script and loads nothing from the network), so neither a page nor
// anything else can make up a submission or choose its script.
#include <map>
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
  std::string scriptName;  // the script of the form submitted (empty: its tag names none)
  std::string query;       // the fields after the hidden inputs, as the browser sent them
  std::string tab;         // the browser tab it was sent from
  std::string address;     // the address it brought, as the tab shows it
  bool known = true;       // false: a form of a page the IDE no longer knows (no token of it)
};

// Decodes a form value: "+" is a blank, "%XX" the byte XX; anything else stays.
std::string UrlDecodeValue(std::string_view text);

// The local path a "file:" address names (its host empty or "localhost"; "%XX" decoded, query
// and fragment dropped, "." and ".." segments resolved); empty for any other address.
std::string LocalPathOfAddress(std::string_view address);

// Follows every tab of the browser on its own: a submission is a change of address within one
// tab (or from a tab to the new tab it opened), so Back to a form and Send again, or a form
// sent to a new tab, count as in a browser with one tab.
class TBrowserAddressTracker {
 public:
  // One poll's address of the tab TAB, which OPENER opened (empty when none or unknown). The
  // part before the last "?" is compared, without case, with the tab's previous one: the same
  // address (a reload) changes nothing; a new one sets the tab's form flag to 1 when the
  // previous was the local file of the form copy, 2 when it was that of the run output with a
  // form, else 0. A tab seen for the first time starts from its opener's address. An empty
  // address or an "about:" page (a tab still loading) is passed over.
  void Observe(std::string_view address, const std::string& tab = {}, const std::string& opener = {});
  // Makes the tracker treat ADDRESS as the previous one of TAB (a page it opened itself), so
  // that the next address is compared with it.
  void SetPrevious(std::string_view address, const std::string& tab = {});

  // The page just written for MODE (0 the form copy, 1 a run's output): its forms are
  // submissions from now on, and so stay those of the pages written before it under the same
  // name (a tab may still show one of them), up to kRememberedForms.
  void SetForms(int mode, TFormPage page);
  static constexpr size_t kRememberedForms = 256;

  // The submission a tab's last address carries: form flag set, the address is where the forms
  // of the page that was left submit, and its query starts with
  // "?QMINST=<flag>&QMS=<name>&QMT=<token>", followed by "&" and the fields or by nothing.
  // A token of a form of that page gives its script and fields; another token a submission
  // that is not `known`.
  std::optional<TBrowserSubmission> Submission() const;
  // The submission of TAB was taken (run, or refused with a word to the user): not again.
  void ClearFormFlag(const std::string& tab);
  // The IDE opened PATH, the answer to TAB's last submission, in TAB. Going from that page
  // straight to an address whose submission was taken is the tab's history (Back), not the
  // user's Send: no submission. A Send from the answer brings a token of the answer's own.
  void AnswerOpened(const std::string& tab, const std::string& path);
  static constexpr size_t kRememberedSubmissions = 64;
  void ClearFormFlag() {
    for (auto& [tab, state] : tabs_) state.formFlag = 0;
  }

  // The form flag and the query part ("?" included, empty when none) of the address seen last.
  int FormFlag() const;
  const std::string& Query() const;

 private:
  struct TTab {
    std::string previous;  // lower-cased, without its query
    std::string page;      // the last address without its query, as shown
    std::string query;
    int formFlag = 0;
    std::vector<std::string> taken;  // addresses (page lower-cased, query) of submissions taken
    std::string answer;              // the answer opened, until the tab reports it
    bool onAnswer = false;           // the tab shows the answer and has not left it
  };
  std::optional<TBrowserSubmission> SubmissionOf(const std::string& tab, const TTab& state) const;

  std::map<std::string, TTab> tabs_;
  std::string lastTab_;
  TFormPage pages_[2];  // the form copy, the last run's output (with the forms before them)
};
