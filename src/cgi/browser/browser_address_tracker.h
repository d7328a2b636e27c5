#pragma once
// Follows the address the browser shows during a browser test. When the address leaves a
// form copy (qmform.htm or qmform2.htm) for an address whose query starts with the copy's
// hidden inputs, that address is a submission: the script it names and the fields sent.
#include <optional>
#include <string>
#include <string_view>

struct TBrowserSubmission {
  std::string scriptName;  // decoded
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

  // The submission the last address carries: form flag set, and its query starts with
  // "?QMINST=<flag>&" followed by "QMS=" up to the next "&" or the end.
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
};
