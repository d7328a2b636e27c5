#pragma once
// A CGI script's output read as a web server reads it: the header lines up to the first empty
// line (LF or CR LF), then the body the browser is sent; a non-parsed-header script's status
// line ("HTTP/1.0 200 OK") before them. Output that does not start with such a header block is
// all body, as the IDE shows it.
#include <string>
#include <string_view>

struct TCgiOutput {
  bool hasHeader = false;
  bool nph = false;         // the output starts with an HTTP status line
  std::string contentType;  // the Content-Type header's value ("" when there is none)
  std::string_view body;    // what follows the empty line; the whole output without a header
};

// A header block is one or more "Name: value" lines (continuation lines start with a blank),
// at least one of them a CGI field (Content-Type, Location or Status), ended by an empty
// line; after an HTTP status line any header lines, or none. Anything else before the empty
// line, or no empty line, means no header.
TCgiOutput ReadCgiOutput(std::string_view output);

// Whether a content type names HTML ("text/html", any case, parameters ignored).
bool IsHtmlContentType(std::string_view contentType);
