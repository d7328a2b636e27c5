#pragma once
// What "View in Browser" writes for a run's output: HTML output as a browser gets it (the body
// after its CGI header block); any other text as a page that shows it line for line, escaped in a
// <pre> block, since a browser would run its lines into one.
#include <string>
#include <string_view>

// Whether OUTPUT is HTML: its CGI header says so (or names no content type), or, without a
// header, it holds an HTML tag.
bool OutputIsHtml(std::string_view output);
// The page to open in the browser for OUTPUT.
std::string OutputPageForBrowser(std::string_view output);
