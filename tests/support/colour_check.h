#pragma once
// The colour check: the token codes the rows in an editor's view hold (the codes painting
// shows) equal those of a direct lex of the whole text by the same highlighter, from its
// first character to its last.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/control/messages.h"
#include "editor/control/vizodi_vidu.h"
#include "highlighter/vizodi_vidu_parser.h"
#include "support/string_ed_stream.h"

// The code of every character of TEXT (bare CR line ends) as PARSER lexes it from the start.
inline std::vector<uint8_t> DirectLex(TVizodiViduParser& parser, const std::string& text) {
  std::vector<uint8_t> codes(text.size(), 0);
  TStringEdStream stream(text);
  parser.ParseInit(0);
  while (!stream.yyeof() && stream.GetYYpos() < static_cast<int32_t>(text.size())) {
    const int32_t start = stream.GetYYpos();
    int32_t length = 0;
    const int32_t code = parser.ParseStream(nullptr, stream, length);
    if (stream.GetYYpos() == start) stream.yyadvance();
    for (int32_t i = start; i < stream.GetYYpos() && i < static_cast<int32_t>(text.size()); ++i)
      codes[static_cast<size_t>(i)] = static_cast<uint8_t>(code);
  }
  parser.ParseInit(0);
  return codes;
}

// Empty when every row from FIRSTROW to LASTROW (0-based, inclusive) of CONTROL holds the
// codes LEXED gives its characters; else the first row that differs, both ways.
inline std::string RowCodesDiffer(TVizodiVidu& control, const std::vector<uint8_t>& lexed, int32_t firstRow,
                                  int32_t lastRow) {
  const int32_t rows = control.RowCount();
  lastRow = std::min(lastRow, rows - 1);
  if (firstRow > lastRow) return {};
  const int32_t from = control.RowStart(firstRow);
  const int32_t to = control.RowStart(lastRow + 1);
  std::vector<uint8_t> held(static_cast<size_t>(to - from), 0);
  int32_t range[2] = {firstRow, lastRow};
  control.Perform(SM_GETFORMATS, reinterpret_cast<uintptr_t>(range), reinterpret_cast<intptr_t>(held.data()));
  auto codes = [](const uint8_t* p, int32_t n) {
    std::string out;
    for (int32_t i = 0; i < n; ++i) out += (i ? " " : "") + std::to_string(p[i]);
    return out;
  };
  for (int32_t row = firstRow; row <= lastRow; ++row) {
    const int32_t start = control.RowStart(row);
    const int32_t end = control.RowStart(row + 1);
    const uint8_t* h = held.data() + (start - from);
    const uint8_t* l = lexed.data() + start;
    if (!std::equal(h, h + (end - start), l))
      return "row " + std::to_string(row) + " \"" + control.TextRange(start, end) + "\" shows codes [" +
             codes(h, end - start) + "], a direct lex gives [" + codes(l, end - start) + "]";
  }
  return {};
}

// The same for the rows in CONTROL's view, lexed by its highlighter.
inline std::string ViewCodesDiffer(TVizodiVidu& control) {
  auto* parser = dynamic_cast<TVizodiViduParser*>(control.GetCurrentParser());
  if (!parser) return "the editor has no highlighter";
  const int32_t top = control.TopRow();
  const int32_t rows = control.Get_ClientHeight() / std::max(control.GetLineHeight(), 1) + 1;
  return RowCodesDiffer(control, DirectLex(*parser, control.Text()), top, top + rows - 1);
}

// The colour check of a whole document, page by page as a user pages down: CONTROL (on screen,
// showing TEXT) is scrolled to each page in turn and painted, and the rows of the page hold
// the codes of a direct lex of the whole text. Empty when every page agrees; else the first
// page that does not.
template <class TPaint>
std::string PagesDiffer(TVizodiVidu& control, TPaint paint) {
  auto* parser = dynamic_cast<TVizodiViduParser*>(control.GetCurrentParser());
  if (!parser) return "the editor has no highlighter";
  const std::vector<uint8_t> lexed = DirectLex(*parser, control.Text());
  const int32_t rows = control.RowCount();
  const int32_t page = std::max(control.Get_ClientHeight() / std::max(control.GetLineHeight(), 1), 1);
  for (int32_t top = 0; top < rows; top += page) {
    control.NewScrollPos(control.LeftColumn(), top, false, true);
    paint();
    if (std::string differs = RowCodesDiffer(control, lexed, top, top + page - 1); !differs.empty())
      return "page at row " + std::to_string(top) + ": " + differs;
  }
  return {};
}

// The .pm files of the Perl library, sorted; every STRIDE-th of them from the first unless
// QM_FULL_CORPUS asks for all.
inline std::vector<std::string> PerlLibraryModules(size_t stride) {
  std::vector<std::string> files;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(
           "/usr/share/perl/5.36", std::filesystem::directory_options::follow_directory_symlink, error);
       it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    if (it->path().extension() == ".pm") files.push_back(it->path().string());
  std::sort(files.begin(), files.end());
  const char* full = std::getenv("QM_FULL_CORPUS");
  if (full && *full && std::string(full) != "0") return files;
  std::vector<std::string> sample;
  for (size_t i = 0; i < files.size(); i += stride) sample.push_back(files[i]);
  return sample;
}
