/*
 * Replaces the wizard's field table with a freshly parsed form. For each HTML name already known,
 * it keeps the user's kind, bounds, lengths, blank flag, error message and comment.
 */
#include "cgi/form/form_reread.h"

#include <memory>

void TakeFormFields(TFormFieldTable& table, TFormFieldTable& fresh) {
  std::vector<std::unique_ptr<validate_rec>> records;
  for (int i = 0; i < fresh.Count(); ++i) {
    auto r = std::make_unique<validate_rec>(fresh.At(i));
    const int old = table.FindFieldName(r->fieldName);
    if (old >= 0) {
      const validate_rec& o = table.At(old);
      r->kind = o.kind;
      r->bound1 = o.bound1;
      r->bound2 = o.bound2;
      r->errorMessage = o.errorMessage;
      r->minLength = o.minLength;
      r->maxLength = o.maxLength;
      r->blankOk = o.blankOk;
      r->comment = o.comment;
    }
    records.push_back(std::move(r));
  }
  // Append never sets tableFull, so the fresh parse's flag is copied over by hand.
  const bool full = fresh.tableFull;
  fresh.Clear();
  table.Clear();
  for (auto& r : records) table.Append(std::move(r));
  table.tableFull = full;
}

// Parsing into a separate table keeps the old records available until their settings are copied.
TFormParseResult ReadFormAnew(const std::string& path, TFormFieldTable& table) {
  TFormFieldTable fresh;
  TFormParseResult result = ParseHtmlForm(path, fresh);
  TakeFormFields(table, fresh);
  return result;
}
