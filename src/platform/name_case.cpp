#include "platform/name_case.h"

#include "platform/text_encoding.h"
#include "platform/utf8.h"

namespace {
// The lower case of the letters that fold: ASCII, À..Þ but ×, and Š Œ Ž Ÿ.
char32_t FoldChar(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  switch (c) {
    case 0x160: return 0x161;
    case 0x152: return 0x153;
    case 0x17D: return 0x17E;
    case 0x178: return 0xFF;
    default: return c;
  }
}

// Folds NAME in place.
void Fold(std::string& name) {
  if (TextIsUtf8()) {
    for (size_t i = 0; i < name.size();) {
      const auto b = static_cast<unsigned char>(name[i]);
      if (b < 0x80) {
        name[i++] = static_cast<char>(FoldChar(b));
        continue;
      }
      const int n = Utf8SequenceLength(name.data() + i, name.size() - i);
      if (n < 2) {  // a byte that is no character stays as it is
        ++i;
        continue;
      }
      const char32_t c = DecodeUtf8(name.data() + i, n);
      if (const char32_t lower = FoldChar(c); lower != c) {
        char out[4];
        if (EncodeUtf8(lower, out) == n) name.replace(i, n, out, n);
      }
      i += n;
    }
    return;
  }
  const TTextEncoding& e = TextEncoding();
  for (char& ch : name) {
    const char32_t c = e.Chars[static_cast<unsigned char>(ch)];
    if (c == TTextEncoding::kNoChar) continue;
    const char32_t lower = FoldChar(c);
    if (lower == c) continue;
    if (const int b = e.ByteOf(lower); b >= 0) ch = static_cast<char>(b);
  }
}
}  // namespace

std::string FoldName(std::string_view name) {
  std::string out(name);
  Fold(out);
  return out;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Mostly ASCII names that differ early: compare as long as no byte beyond ASCII is met.
  size_t i = 0;
  for (; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 0x80 || y >= 0x80) break;
    if (FoldChar(x) != FoldChar(y)) return false;
  }
  return i == a.size() || FoldName(a.substr(i)) == FoldName(b.substr(i));
}

size_t TNameHash::operator()(std::string_view name) const {
  size_t h = 14695981039346656037ull;  // FNV-1a over the folded bytes
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c >= 0x80) {  // the rest as characters
      for (char f : FoldName(name.substr(i))) h = (h ^ static_cast<unsigned char>(f)) * 1099511628211ull;
      break;
    }
    h = (h ^ FoldChar(c)) * 1099511628211ull;
  }
  return h;
}
