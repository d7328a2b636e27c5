#pragma once
// The answer and error pages and the mails when the wizard reads another form for the same
// script: a reference such as [$name] to a field of the form read before that the new form
// lacks would print nothing, so the wizard names it, as it names the log record's.
#include <string>
#include <string_view>
#include <vector>

class TFormFieldTable;

// The references of TEXT that named a field of OLDFORM and name none of NEWFORM, each once,
// as "[$name]", in the order they first appear. On the ERRORPAGE [$message] is the messages
// of the failed rules, never a field. Names that were no field (the user's own variables) are
// not questioned.
std::vector<std::string> ReferencesLacking(std::string_view text, const TFormFieldTable& oldForm,
                                           const TFormFieldTable& newForm, bool errorPage = false);

// The same for the template file at PATH; nothing when it cannot be read (Finish says so).
std::vector<std::string> FileReferencesLacking(const std::string& path, const TFormFieldTable& oldForm,
                                               const TFormFieldTable& newForm, bool errorPage = false);

// A text that names fields the new form lacks: "The answer page ...", "Message #2".
struct TTemplateLack {
  std::string place;
  bool mail = false;
  std::vector<std::string> references;
};

// The message that names each place's lacking references; empty when there are none.
std::string TemplatesLackText(const std::vector<TTemplateLack>& lacks);
