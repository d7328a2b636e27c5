#pragma once
// The folder a script runs in, as "Set Execution Directory" starts with it.
#include <string>
#include <string_view>

// EXECUTIONFOLDER when set; else the main script's folder without its final "/" (the root
// stays "/"); else, for an untitled script, INSTALLFOLDER without its final "/".
std::string DefaultExecutionFolder(std::string_view executionFolder, std::string_view mainScriptPath,
                                   std::string_view installFolder);
