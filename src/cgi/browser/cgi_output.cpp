/*
 * Splits a CGI script's output into its header block and its body, the way a web server reads it.
 * ReadCgiOutput first checks for a non-parsed-header status line and then reads "Name: value"
 * lines until an empty line. It records the Content-Type along the way. Any malformed line, or a
 * missing empty line, returns the whole output as the body. IsHtmlContentType then judges the
 * recorded Content-Type.
 */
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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An HTTP status line, as a non-parsed-header script starts its output: "HTTP/1.1 200 OK".
bool IsStatusLine(std::string_view line) {
  // Twelve characters is the shortest form accepted, as in "HTTP/1.1 200"; the rest of V must be a
  // digit, a dot, a digit, a blank and a three-digit code, then either the end or a blank before
  // the reason.
  if (!line.starts_with("HTTP/") || line.size() < 12) return false;
  const std::string_view v = line.substr(5);
  return IsDigit(v[0]) && v[1] == '.' && IsDigit(v[2]) && v[3] == ' ' && IsDigit(v[4]) && IsDigit(v[5]) &&
         IsDigit(v[6]) && (v.size() == 7 || v[7] == ' ');
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}
}  // namespace

TCgiOutput ReadCgiOutput(std::string_view output) {
  // This is the fallback for every rejection: it has no header, and the body is the entire output.
  TCgiOutput whole;
  whole.body = output;
  TCgiOutput r;
  bool cgiField = false;
  bool inContentType = false;
  size_t start = 0;
  // A non-parsed-header script answers as a server does: its status line comes first, and
  // whatever header lines follow are the response's own.
  if (const size_t eol = output.find('\n'); eol != std::string_view::npos) {
    std::string_view first = output.substr(0, eol);
    if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
    if (IsStatusLine(first)) {
      r.nph = true;
      cgiField = true;
      start = eol + 1;
    }
  }
  for (size_t pos = start; pos < output.size();) {
    const size_t eol = output.find('\n', pos);
    // The last line has no terminating newline, so no empty line ended the block and there is no
    // header.
    if (eol == std::string_view::npos) return whole;
    std::string_view line = output.substr(pos, eol - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) {
      // An empty first line, or an empty line before any Content-Type, Location or Status field (a
      // status line counts as one), means the text is not a header block.
      if (pos == 0 || !cgiField) return whole;
      r.hasHeader = true;
      r.body = output.substr(eol + 1);
      return r;
    }
    if (line.front() == ' ' || line.front() == '\t') {
      // A folded line goes on with the field above it.
      if (pos == start) return whole;
      // Only Content-Type collects its folded parts, each joined by one blank.
      if (inContentType) r.contentType += " " + std::string(Trimmed(line));
    } else {
      const size_t colon = line.find(':');
      // A line with no colon, or one that starts with a colon and so has an empty name, cannot be
      // a header field.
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
