#pragma once
// The field palette command: the fields of the form field table go to section `Fields` of the
// settings file, which the field-palette program qmfields reads when it starts.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cgi/form/form_field_table.h"
#include "platform/launcher.h"

// Every record of TABLE, whatever its flag and type: its Perl name and comment.
std::vector<std::pair<std::string, std::string>> FieldPaletteRecords(const TFormFieldTable& table);

// A value of section `Fields`: "[perlName] ;comment".
std::string FieldPaletteLine(std::string_view perlName, std::string_view comment);
// The Perl name of such a value (the text between "[" and "] ;"); the value itself when it
// has another form.
std::string PerlNameOfPaletteLine(std::string_view line);

// Replaces the settings file's section (through WRITEFIELDS, false when it could not be
// written) and starts QMFIELDSPATH. Returns the message to show, empty when all went well:
// a missing program is named, and nothing is started.
std::string RunFieldPalette(
    const TFormFieldTable& table,
    const std::function<bool(const std::vector<std::pair<std::string, std::string>>&)>& writeFields,
    TLauncher& launcher, const std::string& qmfieldsPath);
