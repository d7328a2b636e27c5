#pragma once
// The log record when the wizard reads another form for the same script: a record built
// from all the old form's fields is built again from the new form's; a record the user
// wrote keeps its text, and the user is told which of its fields the new form lacks.
#include <string>
#include <string_view>
#include <vector>

class TFormFieldTable;

// What the record holds for the form read before, taken before the new one is read.
struct TLogRecordBefore {
  std::string format;
  std::vector<std::string> fieldNames;  // the record's names that name a field of that form
  bool built = false;                   // the form's fields in list order, as Add All writes them
  std::string delimiter;                // the built record's delimiter
  bool dateFirst = false, dateLast = false;  // "$datetime" before or after the fields
};
TLogRecordBefore LogRecordBeforeNewForm(std::string_view format, const TFormFieldTable& oldForm);

struct TLogRecordRenewal {
  std::string format;                // the record for the new form
  std::vector<std::string> lacking;  // the record's names of fields that the new form lacks
};
TLogRecordRenewal LogRecordForNewForm(const TLogRecordBefore& before, const TFormFieldTable& newForm);

// The message that names the LACKING fields; empty when there are none.
std::string LogRecordLacksText(const std::vector<std::string>& lacking);
