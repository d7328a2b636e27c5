/*
 * Decides whether a run's output is HTML and builds the page the browser opens for it.
 * OutputIsHtml trusts the CGI header when there is one; without a header, it looks for common tags
 * in the start of the text. OutputPageForBrowser uses that answer: HTML output goes out as its
 * body, anything else as an escaped body inside a pre block.
 */
#include "cgi/browser/output_page.h"

#include <array>
#include <cctype>

#include "cgi/browser/cgi_output.h"

namespace {
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Only &, < and > are escaped, since the text goes into element content, where quotes need
// nothing.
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
  const TCgiOutput cgi = ReadCgiOutput(output);
  // A header without a content type counts as HTML.
  if (cgi.hasHeader) return cgi.contentType.empty() || IsHtmlContentType(cgi.contentType);
  // Only the first 65536 bytes are lowered and searched, so a tag further in is not seen.
  const std::string lower = Lower(output.substr(0, 1 << 16));
  static constexpr std::array<const char*, 24> kTags = {
      "<!doctype html", "<html", "<head", "<body", "<title", "<p>",    "<p ",   "<br",
      "<div",           "<span", "<table", "<tr",  "<td",    "<h1",    "<h2",   "<h3",
      "<a href",        "<b>",   "<i>",    "<ul",  "<ol",    "<li",    "<form", "<img"};
  // A plain substring match: text like "a <b> c" anywhere in that span makes the output HTML.
  for (const char* tag : kTags)
    if (lower.find(tag) != std::string::npos) return true;
  return false;
}

std::string OutputPageForBrowser(std::string_view output) {
  const std::string_view body = ReadCgiOutput(output).body;
  if (OutputIsHtml(output)) return std::string(body);
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Output</title></head>\n<body><pre>" +
         EscapeHtml(body) + "</pre></body></html>\n";
}
