#pragma once
// What the user is told after reading a form with more fields than a part of the IDE takes:
// the form field table (and so the wizard and the generated script) takes the first
// TFormFieldTable::kMaxFields, the simulation panel the first kMaxPanelEntries.
#include <string>

#include "cgi/form/form_field_table.h"
#include "cgi/form/html_form_parser.h"

// The message for the parse RESULT that filled TABLE, naming each cap the form goes past;
// empty when it goes past none.
std::string TooManyFieldsMessage(const TFormParseResult& result, const TFormFieldTable& table);
