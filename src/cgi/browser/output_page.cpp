#include "cgi/browser/output_page.h"

#include <array>
#include <cctype>

#include "cgi/browser/form_rewrite.h"

namespace {
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The leading header lines of a CGI script's output ("Name: value" up to a blank line), when
// they hold a content type; else 0.
size_t HeaderLength(std::string_view output) {
  bool typed = false;
  size_t pos = 0;
  while (pos < output.size()) {
    size_t eol = output.find('\n', pos);
    if (eol == std::string_view::npos) return 0;
    std::string_view line = output.substr(pos, eol - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) return typed && pos > 0 ? eol + 1 : 0;
    const size_t colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos) return 0;
    for (size_t i = 0; i < colon; ++i)
      if (!std::isalnum(static_cast<unsigned char>(line[i])) && line[i] != '-') return 0;
    if (Lower(line.substr(0, colon)) == "content-type") typed = true;
    pos = eol + 1;
  }
  return 0;
}

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}
}  // namespace

bool OutputIsHtml(std::string_view output) {
  const std::string lower = Lower(output.substr(0, 1 << 16));
  if (lower.find("content-type: text/html") != std::string::npos) return true;
  if (HeaderLength(output) > 0) return false;  // a content type that is not HTML
  static constexpr std::array<const char*, 24> kTags = {
      "<!doctype html", "<html", "<head", "<body", "<title", "<p>",    "<p ",   "<br",
      "<div",           "<span", "<table", "<tr",  "<td",    "<h1",    "<h2",   "<h3",
      "<a href",        "<b>",   "<i>",    "<ul",  "<ol",    "<li",    "<form", "<img"};
  for (const char* tag : kTags)
    if (lower.find(tag) != std::string::npos) return true;
  return false;
}

std::string OutputPageForBrowser(std::string_view output) {
  if (OutputIsHtml(output)) return TextAfterContentType(output);
  output.remove_prefix(HeaderLength(output));
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Output</title></head>\n<body><pre>" +
         EscapeHtml(output) + "</pre></body></html>\n";
}
