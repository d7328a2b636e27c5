#pragma once
// A document's logical lines, whole however many segments each spans, without line ends:
// what the subroutine navigator and the POD viewer read (a line is never cut at a segment).
#include <string>
#include <vector>

class TTextStore;

std::vector<std::string> LogicalLines(const TTextStore& store);
