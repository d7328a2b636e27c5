/*
 * Converts between the program's bytes and QString in the locale's encoding. ForEachChar is the
 * one decoder. In UTF-8, valid sequences become code points; in a code page, each byte maps
 * through the Chars table. Any byte that is no character becomes a negative marker. DecodeText
 * keeps such bytes as escapes that EncodeText restores, while DecodeDisplayText replaces them.
 */
#include "platform/ui/text_codec.h"

#include <algorithm>

#include "platform/string_table.h"
#include "platform/text_encoding.h"
#include "platform/utf8.h"

#include <QFile>

namespace {
// kEscape plus a byte spans U+DC00 to U+DCFF, all low surrogates, which valid text never holds
// alone.
constexpr char16_t kEscape = 0xDC00;  // + byte: a byte that is no character
constexpr char32_t kReplacement = 0xFFFD;

// Code points from U+10000 need a surrogate pair: U+1F600 becomes D83D DE00.
void Append(QString& out, char32_t ch) {
  if (ch >= 0x10000) {
    out += QChar(QChar::highSurrogate(ch));
    out += QChar(QChar::lowSurrogate(ch));
  } else {
    out += QChar(static_cast<char16_t>(ch));
  }
}

// Calls SINK with each character of BYTES, or with -1 - byte for a byte that is no character.
template <class Sink>
void ForEachChar(std::string_view bytes, Sink sink) {
  const TTextEncoding& e = TextEncoding();
  const char* p = bytes.data();
  const size_t n = bytes.size();
  for (size_t i = 0; i < n;) {
    const auto b = static_cast<unsigned char>(p[i]);
    // A byte below 0x80 passes straight through in UTF-8, or when the code page maps it to itself.
    if (b < 0x80 && (e.Utf8 || e.Chars[b] == b)) {
      sink(static_cast<int64_t>(b));
      ++i;
    } else if (e.Utf8) {
      // A length of 0 escapes only this byte and retries at the next. For "\xC3(", C3 is escaped
      // and "(" is decoded normally.
      const int len = Utf8SequenceLength(p + i, n - i);
      if (len == 0) {
        // -1 - b keeps every byte negative and distinct: 0x00 gives -1 and 0xFF gives -256.
        sink(-1 - static_cast<int64_t>(b));
        ++i;
      } else {
        sink(static_cast<int64_t>(DecodeUtf8(p + i, len)));
        i += static_cast<size_t>(len);
      }
    } else {
      const char32_t ch = e.Chars[b];
      sink(ch == TTextEncoding::kNoChar ? -1 - static_cast<int64_t>(b) : static_cast<int64_t>(ch));
      ++i;
    }
  }
}
}  // namespace

namespace {
// Whether every byte of BYTES lies in FROM .. TO (a text that needs no decoding).
bool AllWithin(std::string_view bytes, unsigned char from, unsigned char to) {
  return std::all_of(bytes.begin(), bytes.end(), [&](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= from && b <= to;
  });
}
}  // namespace

// Under UTF-8, bytes 0 to 0x7F read as Latin-1 are the same characters.
QString DecodeText(std::string_view bytes) {
  if (TextIsUtf8() && AllWithin(bytes, 0x00, 0x7F))
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  ForEachChar(bytes, [&](int64_t ch) {
    if (ch < 0)
      out += QChar(static_cast<char16_t>(kEscape + (-1 - ch)));
    else
      Append(out, static_cast<char32_t>(ch));
  });
  return out;
}

QString DecodeDisplayText(std::string_view bytes) {
  // The code page counts as ASCII-compatible here when it maps 'A' to itself.
  if (AllWithin(bytes, 0x20, 0x7E) && (TextIsUtf8() || TextEncoding().Chars['A'] == 'A'))
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  ForEachChar(bytes, [&](int64_t ch) {
    // C1 codes 0x80 to 0x9F are shown as U+FFFD. A tab (0x09) becomes U+2409.
    if (ch < 0 || (ch >= 0x80 && ch < 0xA0))
      Append(out, kReplacement);
    else if (ch < 0x20)
      Append(out, 0x2400 + static_cast<char32_t>(ch));
    else if (ch == 0x7F)
      Append(out, 0x2421);
    else
      Append(out, static_cast<char32_t>(ch));
  });
  return out;
}

QString LoadQStr(int id) { return DecodeText(LoadStr(id)); }

// Surrogate pairs are joined into one code point. An escape turns back into its byte, and any
// other lone surrogate becomes "?".
std::string EncodeText(QStringView text) {
  const TTextEncoding& e = TextEncoding();
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t ch = text[i].unicode();
    if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ch = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
      ++i;
    } else if (ch >= kEscape && ch <= kEscape + 0xFF) {
      out.push_back(static_cast<char>(ch - kEscape));  // a byte kept as it was
      continue;
    } else if (QChar::isSurrogate(ch)) {
      out.push_back('?');
      continue;
    }
    if (e.Utf8) {
      char bytes[4];
      out.append(bytes, static_cast<size_t>(EncodeUtf8(ch, bytes)));
    } else {
      const int byte = e.ByteOf(ch);
      out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
  }
  return out;
}

QString DecodePath(std::string_view path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string EncodePath(QStringView path) { return QFile::encodeName(path.toString()).toStdString(); }
