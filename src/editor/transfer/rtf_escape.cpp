#include "editor/transfer/rtf_escape.h"

#include "platform/text_encoding.h"
#include "platform/utf8.h"

namespace {
void AppendUnicode(std::string& out, char32_t unit) {
  out += "\\u";
  out += std::to_string(unit > 0x7FFF ? static_cast<int32_t>(unit) - 0x10000 : static_cast<int32_t>(unit));
  out += '?';
}
}  // namespace

void AppendRtfEscaped(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  const bool utf8 = TextIsUtf8();
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case 0: break;
      case '\t': out += "\\tab "; break;
      case '\f': out += "\\page "; break;
      case '\r': out += "\\line "; break;
      case '\'': out += "\\'27"; break;
      case '\\': out += "\\\\"; break;
      case '{': out += "\\{"; break;
      case '}': out += "\\}"; break;
      default:
        if (c >= 32 && c <= 127) {
          out += ch;
          break;
        }
        // Only a sequence longer than one byte takes this branch; a length of 1 or less falls
        // through to the \'hh escape below.
        if (const int n = utf8 && c >= 0x80 ? Utf8SequenceLength(text.data() + i, text.size() - i) : 0; n > 1) {
          const char32_t code = DecodeUtf8(text.data() + i, n);
          if (code >= 0x10000) {
            // A code point beyond U+FFFF is split into a surrogate pair: U+1F600 leaves 0xF600,
            // giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
            AppendUnicode(out, 0xD800 + ((code - 0x10000) >> 10));
            AppendUnicode(out, 0xDC00 + ((code - 0x10000) & 0x3FF));
          } else {
            AppendUnicode(out, code);
          }
          // Skips the sequence's remaining bytes; the loop's ++i then steps past its last one.
          i += static_cast<size_t>(n) - 1;
          break;
        }
        // Lowercase hex of the byte, e.g. 0xE9 becomes \'e9.
        const char escaped[4] = {'\\', '\'', kHex[c >> 4], kHex[c & 15]};
        out.append(escaped, 4);
    }
  }
}
