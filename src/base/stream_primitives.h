#pragma once
// The editor pack's stream vocabulary: little-endian, unaligned, untagged values,
// and the ASCII case helpers of the keyword tries and the lexer.
#include <cstdint>
#include <string>

#include "platform/stream.h"

void SWriteByte(TStream& s, uint8_t value);
void SWriteChar(TStream& s, char value);
void SWriteWord(TStream& s, uint16_t value);
void SWriteLongint(TStream& s, int32_t value);
// A length byte then the characters; texts longer than 255 are cut to 255 so the
// length byte always matches what follows.
void SWriteShortString(TStream& s, const std::string& text);
// A signed 32-bit length then the characters.
void SWriteString(TStream& s, const std::string& text);
// A 32-bit integer holding the flag's byte value AND 0x7F.
void SWriteBoolean(TStream& s, bool flag);

// Each raises EReadError when the stream holds fewer bytes than the value needs.
uint8_t SReadByte(TStream& s);
char SReadChar(TStream& s);
uint16_t SReadWord(TStream& s);
int32_t SReadLongint(TStream& s);
// A stored length below zero or beyond the bytes left raises EReadError before anything
// is allocated.
void SReadShortString(TStream& s, std::string& text);
void SReadString(TStream& s, std::string& text);
std::string SReadShortString(TStream& s);
std::string SReadString(TStream& s);
// True when the low byte of the stored 32-bit value is non-zero.
bool SReadBoolean(TStream& s);

// ASCII-only case mapping: other characters, accented letters included, pass unchanged.
constexpr char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
constexpr char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
