#pragma once
// How templates (answer and error pages, mail texts, the log record) name the fields of the
// form: "[$name]" in pages and mails, "$name" in the log record.
#include <functional>
#include <string>
#include <string_view>

class TFormFieldTable;

// Calls LITERAL for the plain stretches of TEXT and REFERENCE for each "[$name]" in it, in
// order (REFERENCE gets "$name"). A reference is "[$" and a Perl scalar name up to the next
// "]"; anything else in brackets stays plain text.
void SplitFieldReferences(std::string_view text, const std::function<void(std::string_view)>& literal,
                          const std::function<void(std::string_view)>& reference);

// The record NAME ("$" and a name) stands for, or -1: the field whose perlName it is, as the
// wizard's lists offer it ($query_2), else the field whose HTML name follows the "$"
// ($query for the field query, whose perlName steps aside for the script's own $query). Only
// a Perl scalar name names a field: "$first-name" is none.
int FieldNamedBy(const TFormFieldTable& table, std::string_view name);

// A mail header's plain text as the script holds it: the "\@" and "\"" a user may type for
// "@" and "\"" lose their backslash.
std::string MailTextLiteral(std::string_view plain);
