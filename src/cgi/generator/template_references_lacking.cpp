/*
 * Finds the field references in template texts that the old form knew and the new form lacks, and
 * joins the findings of each place into one message. The references are found with
 * SplitFieldReferences, and plain text is ignored.
 */
#include "cgi/generator/template_references_lacking.h"

#include <algorithm>

#include "cgi/generator/field_references.h"
#include "cgi/generator/html_to_print.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

std::vector<std::string> ReferencesLacking(std::string_view text, const TFormFieldTable& oldForm,
                                           const TFormFieldTable& newForm, bool errorPage) {
  std::vector<std::string> lacking;
  SplitFieldReferences(text, [](std::string_view) {}, [&](std::string_view name) {
    if (errorPage && name == kErrorMessagesReference) return;
    // A name is reported only when it named a field of the old form and names none in the new one,
    // so names that neither form knows are left alone.
    if (FieldNamedBy(oldForm, name) < 0 || FieldNamedBy(newForm, name) >= 0) return;
    const std::string reference = "[" + std::string(name) + "]";
    // The linear search keeps each reference once, in the order it first appears.
    if (std::find(lacking.begin(), lacking.end(), reference) == lacking.end()) lacking.push_back(reference);
  });
  return lacking;
}

std::vector<std::string> FileReferencesLacking(const std::string& path, const TFormFieldTable& oldForm,
                                               const TFormFieldTable& newForm, bool errorPage) {
  if (path.empty()) return {};
  TMemoryStream file;
  try {
    file.LoadFromFile(path);
  } catch (const Exception&) {
    // A file that cannot be loaded reports nothing instead of failing.
    return {};
  }
  return ReferencesLacking(file.Bytes(), oldForm, newForm, errorPage);
}

std::string TemplatesLackText(const std::vector<TTemplateLack>& lacks) {
  std::string text;
  bool pages = false, mails = false;
  for (const TTemplateLack& lack : lacks) {
    if (lack.references.empty()) continue;
    std::string names;
    for (const std::string& r : lack.references) names += (names.empty() ? "" : ", ") + r;
    text += lack.place + " names fields that this form does not have: " + names + "\n";
    (lack.mail ? mails : pages) = true;
  }
  if (text.empty()) return {};
  text += "The script will print nothing in their place. Change ";
  if (pages) text += "the page files";
  if (pages && mails) text += " and ";
  if (mails) text += "the messages on the page \"4. Send Email\"";
  return text + ".";
}
