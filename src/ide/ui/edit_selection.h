#pragma once
// Small selection helpers the components share, in the control's own positions.
#include <cstdint>
#include <string>

class TCustomVizodiVidu;

// Selects ANCHOR .. CARET as a user move does (scrolled into view, change reported).
void SelectRange(TCustomVizodiVidu& c, int32_t anchor, int32_t caret);
// The selection's ends, ordered.
int32_t SelFrom(TCustomVizodiVidu& c);
int32_t SelTo(TCustomVizodiVidu& c);
// The find message from FROM (the selection is put back quietly afterwards).
int32_t FindFrom(TCustomVizodiVidu& c, int32_t from, const std::string& text, uintptr_t flags);
