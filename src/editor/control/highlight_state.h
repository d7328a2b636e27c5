#pragma once
// What re-highlighting (rehighlight.cpp) keeps: where the next run starts, how it runs,
// and the lexer stream over the control's text.
#include <cstdint>
#include <memory>

#include "editor/document/ed_stream.h"

class TLine;

struct THighlightState {
  TLine* FPendingParseLine = nullptr;  // the first segment awaiting re-highlighting
  bool FParsing = false;               // a run is under way
  bool FRewriteAll = false;  // the next run rewrites every row, taking none of its old codes
  // The next run starts no later than this row and gives codes to every row it lexes up to
  // the pending one, FGiveBack rows after this one (HighlightRows); null for an ordinary run.
  TLine* FGiveFrom = nullptr;
  int32_t FGiveBack = 0;
  int32_t FTokenLimit = 0;      // LimitTokenLength
  int32_t FLinesRewritten = 0;  // segments whose codes the last run rewrote
  std::unique_ptr<TEdStream> FEdStream;  // the lexer stream over this control's text
};
