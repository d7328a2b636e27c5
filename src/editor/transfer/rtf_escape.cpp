#include "editor/transfer/rtf_escape.h"

void AppendRtfEscaped(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  for (char ch : text) {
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
        } else {
          const char escaped[4] = {'\\', '\'', kHex[c >> 4], kHex[c & 15]};
          out.append(escaped, 4);
        }
    }
  }
}
