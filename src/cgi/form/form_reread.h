#pragma once
// Reading a form file into the form field table for the wizard: the table then holds exactly
// the fields of that form, in its order, so that the wizard, the project and the generated
// script know no field of a form read before. A field of the same HTML name keeps the rule and
// the comment the user gave it.
#include <string>

#include "cgi/form/form_field_table.h"
#include "cgi/form/html_form_parser.h"

// Replaces TABLE's records with those of FRESH, a form just parsed into a table of its own
// (FRESH is left empty); the rule and comment of each come from TABLE's record of the same
// HTML name.
void TakeFormFields(TFormFieldTable& table, TFormFieldTable& fresh);

// Parses the file at PATH into a table of its own, then takes its fields into TABLE. A file
// that cannot be read raises as ParseHtmlForm does and leaves TABLE as it was.
TFormParseResult ReadFormAnew(const std::string& path, TFormFieldTable& table);
