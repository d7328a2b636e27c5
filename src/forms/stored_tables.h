#pragma once
// The stored highlighter tables: the "Parser" property of each of the three highlighters,
// compiled at build time from the highlighter scripts of this folder (library qm_forms).
// A program reads one as its window's loader would:
//   TReadOnlyMemoryStream property(PerlQuillmateParser());
//   parser.LoadFromForm(property);
#include <string_view>

std::string_view PerlQuillmateParser();  // quillmate's Perl highlighter: script tabs, tool windows
std::string_view PerlQuilleditParser();  // quilledit's Perl highlighter
std::string_view HtmlParser();           // quillmate's output panes: HTML, JavaScript, style sheets
