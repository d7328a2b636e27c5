#pragma once
// The programs a generated CGI script names unless the settings say otherwise: the perl that
// runs it (its first line) and the mail program, as this machine has them, so that the script
// runs here as generated.
#include <functional>
#include <string>
#include <string_view>

// "#!" and PERL when it names an executable file, else the perl scripts run with here.
std::string DefaultHeaderLine(std::string_view perl = {});

// The first of the places a mail transfer agent puts sendmail that EXISTS, else the first.
std::string DefaultMailProgram(const std::function<bool(const std::string&)>& exists);
std::string DefaultMailProgram();
