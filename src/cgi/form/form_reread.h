#pragma once
// Reading a form file into the form field table for the wizard: the table then holds exactly
// the fields of that form, in its order, so that the wizard, the project and the generated
// script know no field of a form read before. A field of the same HTML name keeps the rule and
// the comment the user gave it.
#include <string>

#include "cgi/form/form_field_table.h"
#include "cgi/form/html_form_parser.h"

// Parses the file at PATH into a table of its own, then replaces TABLE's records with its
// records (the rule and comment of each carried over from TABLE's record of the same HTML
// name). A file that cannot be read raises as ParseHtmlForm does and leaves TABLE as it was.
TFormParseResult ReadFormAnew(const std::string& path, TFormFieldTable& table);
