#include "cgi/browser/cgi_output.h"

#include <cctype>

namespace {
bool IsTokenChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}
}  // namespace

TCgiOutput ReadCgiOutput(std::string_view output) {
  TCgiOutput whole;
  whole.body = output;
  TCgiOutput r;
  bool cgiField = false;
  bool inContentType = false;
  for (size_t pos = 0; pos < output.size();) {
    const size_t eol = output.find('\n', pos);
    if (eol == std::string_view::npos) return whole;
    std::string_view line = output.substr(pos, eol - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) {
      if (pos == 0 || !cgiField) return whole;
      r.hasHeader = true;
      r.body = output.substr(eol + 1);
      return r;
    }
    if (line.front() == ' ' || line.front() == '\t') {
      // A folded line goes on with the field above it.
      if (pos == 0) return whole;
      if (inContentType) r.contentType += " " + std::string(Trimmed(line));
    } else {
      const size_t colon = line.find(':');
      if (colon == 0 || colon == std::string_view::npos) return whole;
      for (size_t i = 0; i < colon; ++i)
        if (!IsTokenChar(line[i])) return whole;
      const std::string name = Lower(line.substr(0, colon));
      inContentType = name == "content-type";
      if (inContentType) r.contentType = Trimmed(line.substr(colon + 1));
      if (inContentType || name == "location" || name == "status") cgiField = true;
    }
    pos = eol + 1;
  }
  return whole;
}

bool IsHtmlContentType(std::string_view contentType) {
  std::string_view media = contentType.substr(0, contentType.find(';'));
  return Lower(Trimmed(media)) == "text/html";
}
