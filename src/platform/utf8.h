#pragma once
// UTF-8 as the program reads it from bytes that may be anything: a sequence counts only when
// it is valid (no stray continuation byte, no overlong form, no surrogate, nothing above
// U+10FFFF, not cut short); every other byte stands for itself.
#include <cstddef>
#include <cstdint>

// The length (2 to 4) of the valid multi-byte sequence at P, of which N bytes may be read;
// 1 for an ASCII byte; 0 when the bytes there start no valid sequence.
int Utf8SequenceLength(const char* p, size_t n);
// The code point of the valid sequence of LEN bytes at P.
char32_t DecodeUtf8(const char* p, int len);
// Writes the UTF-8 form of CH (at most U+10FFFF, no surrogate) to OUT; answers its length.
int EncodeUtf8(char32_t ch, char out[4]);
// East Asian wide and fullwidth characters (CJK, Hangul, fullwidth forms, emoji): shown in
// two cells of a fixed-pitch grid.
bool IsWideChar(char32_t ch);
