// Export, one of the editor control's transfer services: the selection leaves the control as plain text (CR LF, bare CR
// or LF line ends), as RTF with the highlighter's display formats, or as an HTML page.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

#include "editor/control/custom_vizodi_vidu.h"
#include "editor/transfer/rtf_escape.h"
#include "editor/transfer/transfer_services.h"
#include "platform/color.h"
#include "platform/stream.h"
#include "platform/text_encoding.h"
#include "platform/utf8.h"

namespace {
// Collects output and hands it to the stream in large blocks, so a file gets few writes.
class TExportWriter {
 public:
  // One block of 1 MB is allocated per writer, that is, per export.
  explicit TExportWriter(TStream& stream) : stream_(stream), buffer_(new char[kBlock]) {}
  // A piece that does not fit flushes the buffer first. After that a piece of a whole block or
  // more goes straight to the stream: with 1000 bytes buffered, a 2 MB piece means one write of
  // 1000 bytes and one of 2 MB.
  void Put(std::string_view bytes) {
    if (used_ + bytes.size() > kBlock) {
      Flush();
      if (bytes.size() >= kBlock) {
        stream_.WriteBuffer(bytes);
        return;
      }
    }
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  void Put(char c) {
    if (used_ == kBlock) Flush();
    buffer_[used_++] = c;
  }
  // Nothing flushes when a writer is destroyed, so ExportTo calls this last; bytes still buffered
  // would otherwise never reach the stream.
  void Flush() {
    if (used_) stream_.WriteBuffer(buffer_.get(), static_cast<int64_t>(used_));
    used_ = 0;
  }

 private:
  static constexpr size_t kBlock = 1 << 20;
  TStream& stream_;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
};

// One segment's selected part: its characters and highlight bytes (null when none).
struct TPart {
  const TLine* Line;
  std::string_view Text;
  const uint8_t* Formats;
};

// Calls EMIT for the selected part of every segment of RANGE.
template <typename Emit>
void WalkParts(const TTextStore& store, TChRange range, Emit emit) {
  // The range is clamped to the text, and End never below Start: {-5, 10} over 8 characters
  // becomes {0, 8}. An empty range calls EMIT never.
  range.Start = std::clamp(range.Start, 0, store.NumChars);
  range.End = std::clamp(range.End, range.Start, store.NumChars);
  if (range.Start == range.End) return;
  int32_t row, start;
  // LineAtChar returns the segment holding Start and sets START to that segment's first character
  // index; each pass then moves START past the segment.
  const TLine* line = store.LineAtChar(range.Start, row, start);
  for (; line && start < range.End; start += line->Len, line = line->Next()) {
    // Offsets inside the segment: a segment starting at 100 with 20 characters, for the range
    // {110, 150}, gives from 10 and to 20; the next one starts at offset 0.
    const int32_t from = std::max(range.Start - start, 0);
    const int32_t to = std::min<int32_t>(range.End - start, line->Len);
    emit(TPart{line, std::string_view(line->Data() + from, static_cast<size_t>(to - from)),
               line->Formats() ? line->Formats() + from : nullptr});
  }
}

// Calls EMIT (highlight byte, characters) for each run of equal highlight byte of PART; a
// part without highlight bytes is one run with the byte -1 (no format change). A character
// of several bytes goes whole into the run where it starts.
template <typename Emit>
void ForEachRun(const TPart& part, Emit emit) {
  if (!part.Formats) {
    emit(-1, part.Text);
    return;
  }
  const size_t n = part.Text.size();
  const bool utf8 = TextIsUtf8();
  // A run extends while the highlight byte stays equal, then past UTF-8 continuation bytes. With
  // bytes [1, 1, 2, 2] over "a", a two-byte character and "b", the runs are (1, "a" plus the
  // character) and (2, "b").
  for (size_t run = 0; run < n;) {
    size_t next = run + 1;
    while (next < n && part.Formats[next] == part.Formats[run]) ++next;
    while (utf8 && next < n && (static_cast<unsigned char>(part.Text[next]) & 0xC0) == 0x80) ++next;
    emit(part.Formats[run], part.Text.substr(run, next - run));
    run = next;
  }
}

// A segment ending in CR gets LF instead with efUNIX, CR LF with efCRLF, and a bare CR without
// either flag. A segment without a CR, such as the last one or one the range cuts short, goes out
// unchanged.
void ExportPlain(const TTextStore& store, TChRange range, TExportWriter& out, int32_t flags) {
  const bool unix = (flags & TCustomVizodiVidu::efUNIX) != 0;
  const bool crlf = (flags & TCustomVizodiVidu::efCRLF) != 0;
  WalkParts(store, range, [&](const TPart& part) {
    std::string_view text = part.Text;
    if (text.empty() || text.back() != '\r') {
      out.Put(text);
    } else if (unix) {
      out.Put(text.substr(0, text.size() - 1));
      out.Put('\n');
    } else {
      out.Put(text);
      if (crlf) out.Put('\n');
    }
  });
}

// Both exporters compare and print colours only after this conversion, so formats that resolve to
// the same RGB share one colour-table index.
TColor Rgb(TColor color) { return ColorToRGB(color); }

// "#RRGGBB" of COLOR.
std::string HtmlColor(TColor color) {
  color = Rgb(color);
  // Seven characters and the terminator.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
  return text;
}

class TRtfExporter {
 public:
  TRtfExporter(const TSM_Settings& settings, TExportWriter& out) : settings_(settings), out_(out) {}

  // Each highlight byte goes through GetMapEntry to a format index, whose precomputed state is
  // switched to before the characters. The closing "}}" ends the font-size group Header leaves
  // open and the document group.
  void Run(const TTextStore& store, TChRange range) {
    Header();
    WalkParts(store, range, [&](const TPart& part) {
      ForEachRun(part, [&](int code, std::string_view text) {
        if (code >= 0) State(states_[settings_.GetMapEntry(static_cast<uint8_t>(code))]);
        Chars(text);
      });
      out_.Put("\r\n");
    });
    out_.Put("}}");
  }

 private:
  void Header() {
    out_.Put("{\\rtf1 \\deff1");
    out_.Put("{\\fonttbl ");
    out_.Put(Format("{\\f1 \\fnil\\fcharset%d %s;}", settings_.FontCharSet, settings_.FontName));
    out_.Put("}\r\n");
    // Table entries 0 and 1 are format 0's text and background colours, which the opening \cf0\cb1
    // and TRunState's defaults rely on. Every in-use format adds its colours not yet listed, up to
    // 256 entries.
    const TFormatEntry f0 = settings_.GetFormatEntry(0);
    colors_ = {Rgb(f0.TextColor), Rgb(f0.BackColor)};
    for (int i = 0; i < 256 && colors_.size() < 256; ++i) {
      const TFormatEntry f = settings_.GetFormatEntry(static_cast<uint8_t>(i));
      if (!f.InUse) continue;
      for (TColor c : {Rgb(f.TextColor), Rgb(f.BackColor)})
        if (colors_.size() < 256 && std::find(colors_.begin(), colors_.end(), c) == colors_.end())
          colors_.push_back(c);
    }
    out_.Put("{\\colortbl");
    for (TColor c : colors_) out_.Put(Format("\\red%d\\green%d\\blue%d;", GetRValue(c), GetGValue(c), GetBValue(c)));
    for (size_t i = 0; i < colors_.size(); ++i) {
      textColorTags_.push_back(Format("\\cf%d ", static_cast<int>(i)));
      backColorTags_.push_back(Format("\\cb%d ", static_cast<int>(i)));
    }
    // All 256 formats get a state, unused ones too; a colour missing from the table (cap reached
    // or format unused) falls back to index 0 for text and 1 for background.
    for (int i = 0; i < 256; ++i) {
      const TFormatEntry f = settings_.GetFormatEntry(static_cast<uint8_t>(i));
      states_[i] = {f.Style, ColorIndex(f.TextColor, 0), ColorIndex(f.BackColor, 1)};
    }
    out_.Put("}\r\n");
    // \fs counts half-points, so a size of 10 is written as \fs20.
    out_.Put(Format("{\\f1\\fs%d\\cf0\\cb1 ", settings_.FontSize * 2));
  }

  int ColorIndex(TColor color, int fallback) const {
    auto it = std::find(colors_.begin(), colors_.end(), Rgb(color));
    return it == colors_.end() ? fallback : static_cast<int>(it - colors_.begin());
  }

  void Toggle(bool& state, bool value, const char* on, const char* off) {
    if (state == value) return;
    state = value;
    out_.Put(value ? on : off);
  }

  // What a display format switches to: its style and its colours' table indexes.
  struct TRunState {
    uint8_t Style = 0;
    int TextColor = 0;
    int BackColor = 1;
  };

  // The output's current state is compared first, so consecutive runs of the same format write no
  // control words. The initial values of these members match the plain text and \cf0\cb1 opened by
  // Header.
  void State(const TRunState& f) {
    Toggle(bold_, (f.Style & fsBold) != 0, "\\b1 ", "\\b0 ");
    Toggle(italic_, (f.Style & fsItalic) != 0, "\\i1 ", "\\i0 ");
    Toggle(underline_, (f.Style & fsUnderline) != 0, "\\ul1 ", "\\ul0 ");
    if (f.TextColor != textColor_) {
      textColor_ = f.TextColor;
      out_.Put(textColorTags_[static_cast<size_t>(f.TextColor)]);
    }
    if (f.BackColor != backColor_) {
      backColor_ = f.BackColor;
      out_.Put(backColorTags_[static_cast<size_t>(f.BackColor)]);
    }
  }

  // One buffer serves every run, so escaping does not allocate a fresh string per run.
  void Chars(std::string_view text) {
    escaped_.clear();
    AppendRtfEscaped(escaped_, text);
    out_.Put(escaped_);
  }

  const TSM_Settings& settings_;
  TExportWriter& out_;
  std::vector<TColor> colors_;
  std::array<TRunState, 256> states_;
  std::vector<std::string> textColorTags_, backColorTags_;  // "\cfN " and "\cbN " of each entry
  bool bold_ = false, italic_ = false, underline_ = false;
  int textColor_ = 0, backColor_ = 1;
  std::string escaped_;  // the last run, escaped
};

class THtmlExporter {
 public:
  THtmlExporter(const TSM_Settings& settings, TExportWriter& out)
      : settings_(settings), out_(out), body_(settings.GetFormatEntry(0)) {}

  void Run(const TTextStore& store, TChRange range) {
    out_.Put(Format("<HTML>\r\n<HEAD>\r\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=%s\">\r\n"
                    "</HEAD>\r\n",
                    TextIsUtf8() ? "utf-8" : "windows-1252"));
    out_.Put(Format("<BODY TEXT=\"%s\" BGCOLOR=\"%s\">\r\n<PRE>", HtmlColor(body_.TextColor),
                    HtmlColor(body_.BackColor)));
    // Unlike the RTF export no separator follows a segment: line breaks come from the segment's
    // CR, which Chars turns into CR LF.
    WalkParts(store, range, [&](const TPart& part) {
      ForEachRun(part, [&](int code, std::string_view text) {
        if (code >= 0) State(settings_.GetFormatEntry(settings_.GetMapEntry(static_cast<uint8_t>(code))));
        Chars(text);
      });
    });
    // Every open tag is closed before PRE ends.
    Close();
    out_.Put("</PRE>\r\n</BODY>\r\n</HTML>\r\n");
  }

 private:
  // Tags close in the reverse order State opens them, so they stay nested; the state falls back to
  // the body colour with no style.
  void Close() {
    if (style_ & fsUnderline) out_.Put("</U>");
    if (style_ & fsItalic) out_.Put("</I>");
    if (style_ & fsBold) out_.Put("</B>");
    if (colored_) out_.Put("</FONT>");
    style_ = 0;
    colored_ = false;
    color_ = Rgb(body_.TextColor);
  }

  // Any change closes everything and reopens what the new format needs, so switching only bold on
  // also reopens the FONT tag.
  void State(const TFormatEntry& f) {
    const uint8_t style = f.Style & (fsBold | fsItalic | fsUnderline);
    const TColor color = Rgb(f.TextColor);
    if (style == style_ && color == color_) return;
    Close();
    if (color != Rgb(body_.TextColor)) {
      out_.Put(Format("<FONT COLOR=\"%s\">", HtmlColor(color)));
      colored_ = true;
      color_ = color;
    }
    if (style & fsBold) out_.Put("<B>");
    if (style & fsItalic) out_.Put("<I>");
    if (style & fsUnderline) out_.Put("<U>");
    style_ = style;
  }

  // UTF-8 characters go out as they are; a byte that is none, and in a single-byte code page
  // every byte of 128 and above, as a character reference (of the code page's character).
  void Chars(std::string_view text) {
    const TTextEncoding& encoding = TextEncoding();
    for (size_t i = 0; i < text.size(); ++i) {
      const char ch = text[i];
      const auto c = static_cast<unsigned char>(ch);
      // In UTF-8 a no-break space (C2 A0) becomes &nbsp; and a whole character is copied. A byte
      // that starts none becomes a reference with its own value, e.g. a lone 0xE9 gives "&#233;".
      if (c >= 128 && encoding.Utf8) {
        const int n = Utf8SequenceLength(text.data() + i, text.size() - i);
        if (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) == 160) {
          out_.Put("&nbsp;");
        } else if (n > 1) {
          out_.Put(text.substr(i, static_cast<size_t>(n)));
        } else {
          out_.Put(Format("&#%d;", c));
        }
        // The loop adds one itself; a length of 0 counts as 1.
        i += static_cast<size_t>(std::max(n, 1)) - 1;
        continue;
      }
      // In a single-byte code page the table gives the character for the reference, and the byte's
      // own value is used where it has none; 160 goes on to the switch and becomes &nbsp;.
      if (c >= 128 && c != 160) {
        const char32_t code = encoding.Chars[c];
        out_.Put(Format("&#%u;", static_cast<unsigned>(code == TTextEncoding::kNoChar ? c : code)));
        continue;
      }
      switch (c) {
        case '\t':
        case 160: out_.Put("&nbsp;"); break;
        case '"': out_.Put("&quot;"); break;
        case '<': out_.Put("&lt;"); break;
        case '>': out_.Put("&gt;"); break;
        case '&': out_.Put("&amp;"); break;
        case '\r': out_.Put("\r\n"); break;
        default:
          // Other control characters and DEL are dropped.
          if (c >= 32 && c < 127) out_.Put(ch);
      }
    }
  }

  const TSM_Settings& settings_;
  TExportWriter& out_;
  const TFormatEntry body_;
  uint8_t style_ = 0;
  bool colored_ = false;
  // Initialised from body_, which must therefore stay declared before color_.
  TColor color_ = Rgb(body_.TextColor);
};
}  // namespace

void TTransferServices::ExportTo(TStream& stream, int32_t flags, TChRange range) {
  using C = TCustomVizodiVidu;
  const TTextStore& store = c_.Document();
  TExportWriter out(stream);
  // RTF and HTML need current highlight bytes: ParseText runs first, then the rows from the
  // range's first character to its last are highlighted, e.g. rows 2 to 4 give a count of 3.
  if (flags & (C::efRTF | C::efHTML)) {
    // The highlight bytes of the rows exported, pending rows' first.
    c_.ParseText();
    if (range.End > range.Start) {
      int32_t firstRow = 0, lastRow = 0, start = 0;
      TLine* first = store.LineAtChar(range.Start, firstRow, start);
      store.LineAtChar(range.End - 1, lastRow, start);
      c_.HighlightRows(first, lastRow - firstRow + 1);
    }
  }
  // With both flags set, RTF wins.
  if (flags & C::efRTF) {
    TRtfExporter(c_.Settings(), out).Run(store, range);
  } else if (flags & C::efHTML) {
    THtmlExporter(c_.Settings(), out).Run(store, range);
  } else {
    ExportPlain(store, range, out, flags);
  }
  out.Flush();
}

std::string TTransferServices::ExportSelection(int32_t flags) {
  TMemoryStream stream;
  ExportTo(stream, flags, Normalise(c_.Selection()));
  return stream.TakeBytes();
}
