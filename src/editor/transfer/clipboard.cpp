// The clipboard, one of the editor control's transfer services: copy puts the selection on it as plain text and RTF;
// paste takes plain text or, when there is none, HTML. Cut and paste are one undo step each.
#include "editor/transfer/clipboard.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/fast_memory_stream.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/document/undo_stack.h"
#include "editor/transfer/transfer_services.h"

// Message of the Exception that PasteSelection throws when copying the clipboard's bytes runs out
// of memory.
const char* const SCannotAllocBuffer = "Cannot alloc memory for buffer!!";

// Linear search over the pairs SetContents stored; with a format listed twice the first pair wins,
// and nullptr (format absent) is what HasFormat tests.
const std::string* TMemoryClipboard::Find(TClipFormat format) const {
  for (const auto& [f, bytes] : formats_)
    if (f == format) return &bytes;
  return nullptr;
}

// Returns a copy of the stored bytes, which PasteSelection then moves into its own string.
std::optional<std::string> TMemoryClipboard::GetFormat(TClipFormat format) const {
  const std::string* bytes = Find(format);
  return bytes ? std::optional<std::string>(*bytes) : std::nullopt;
}

// A function-local static: built on the first call, then the same object for every caller in the
// process.
TClipboard& ProcessClipboard() {
  static TMemoryClipboard clipboard;
  return clipboard;
}

// Only HTML that is not to be taken as text, and only with stFullHTML or stExtractHTML, is
// touched. Everything before the first '<' goes; stFullHTML keeps the rest as markup. Otherwise
// only the fragment between the markers stays, e.g. "x<b><!--StartFragment-->ab<!--EndFragment-->"
// gives "ab".
void ProcessTextFormat(std::string& text, uint16_t types) {
  if (!(types & stHTML) || (types & stAsText)) return;
  if (!(types & (stFullHTML | stExtractHTML))) return;
  if (size_t lt = text.find('<'); lt != std::string::npos) text.erase(0, lt);
  if (types & stFullHTML) return;
  static constexpr std::string_view kStart = "<!--StartFragment-->";
  static constexpr std::string_view kEnd = "<!--EndFragment-->";
  const size_t start = text.find(kStart);
  const size_t end = text.find(kEnd);
  if (start == std::string::npos || end == std::string::npos) return;
  const size_t from = start + kStart.size();
  // An empty fragment, or an end marker before the start one, leaves the whole markup in place.
  if (end >= from + 1) text = text.substr(from, end - from);
}

// SetContents replaces the whole clipboard, so with neither smTEXT nor smRTF set a copy leaves it
// empty.
void TTransferServices::CopySelection() {
  std::vector<std::pair<TClipFormat, std::string>> formats;
  if (s_.FClipCopyFormats & smTEXT) formats.emplace_back(TClipFormat::cfText, ExportSelection(TCustomVizodiVidu::efCRLF));
  if (s_.FClipCopyFormats & smRTF) formats.emplace_back(TClipFormat::cfRichText, ExportSelection(TCustomVizodiVidu::efRTF));
  Clipboard().SetContents(formats);
}

// The closer ends the undo transaction even when the copy or the replacement throws, so a cut is
// always one closed undo step.
void TTransferServices::CutSelection() {
  if (c_.GetReadOnly()) return;
  c_.UndoTransBegin(utCut);
  struct TCloser {
    TCustomVizodiVidu* c;
    ~TCloser() { c->UndoTransEnd(utCut); }
  } closer{&c_};
  CopySelection();
  c_.ReplaceSelMessage({}, false);
}

// Text is preferred over HTML. The format is chosen from types as it stands after the drop
// handler, and with neither bit set nothing is pasted.
void TTransferServices::PasteSelection() {
  if (c_.GetReadOnly()) return;
  TClipboard& clipboard = Clipboard();
  uint16_t types = 0;
  if (clipboard.HasFormat(TClipFormat::cfHTML)) types |= stHTML;
  if (clipboard.HasFormat(TClipFormat::cfText)) types |= stText;
  if (!types) return;
  types |= stPaste;
  if (c_.OnDataDrop) c_.OnDataDrop(&c_, types);
  TClipFormat format;
  if (types & stText)
    format = TClipFormat::cfText;
  else if (types & stHTML)
    format = TClipFormat::cfHTML;
  else
    return;
  // Recorded before the read, so the reasons stay even when the clipboard turns out to be empty.
  c_.AddChangeReasons(smrcTEXT | smrcSELECTION);
  std::string text;
  try {
    std::optional<std::string> data = clipboard.GetFormat(format);
    if (!data || data->empty()) return;
    // The text ends at its first zero byte, as a clipboard text does.
    text = std::move(*data);
    if (size_t zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
  } catch (const std::bad_alloc&) {
    throw Exception(SCannotAllocBuffer);
  }
  // Painting is off while the text is imported. The closer then ends the undo step, scrolls the
  // caret into view and turns painting back on, also when the import throws.
  const bool redraw = c_.Redraw();
  if (redraw) c_.Perform(WM_SETREDRAW, 0, 0);
  c_.ForgetVerticalMove();
  c_.UndoTransBegin(utPaste);
  struct TCloser {
    TCustomVizodiVidu* c;
    bool redraw;
    ~TCloser() {
      c->UndoTransEnd(utPaste);
      c->CaretInView();
      if (redraw) c->Perform(WM_SETREDRAW, 1, 0);
    }
  } closer{&c_, redraw};
  ProcessTextFormat(text, types);
  TFastMemoryStream stream(text);
  c_.ImportMessage(stream, false);
}

intptr_t TTransferServices::Perform(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  const auto flags = static_cast<int32_t>(wParam);
  switch (msg) {
    case SM_EXPORT:
      if (lParam) ExportTo(*reinterpret_cast<TStream*>(lParam), flags, Normalise(c_.Selection()));
      return 0;
    // Returns the byte count without the terminator; with lParam 0 nothing is written, so a caller
    // can learn the size first, and the buffer must then hold size + 1 bytes.
    case SM_EXPORTBUFFER: {
      std::string text = ExportSelection(flags);
      if (lParam) {
        char* buffer = reinterpret_cast<char*>(lParam);
        std::memcpy(buffer, text.data(), text.size());
        buffer[text.size()] = '\0';
      }
      return static_cast<intptr_t>(text.size());
    }
    // These steps run even when a read-only control made CutSelection do nothing.
    case WM_CUT:
      CutSelection();
      c_.CaretInView();
      c_.AddChangeReasons(smrcTEXT | smrcUSEREDIT);
      c_.DoChange();
      c_.UpdateScrollBars();
      c_.Invalidate();
      return 0;
    case WM_COPY:
      CopySelection();
      c_.DoChange();
      return 0;
    case WM_PASTE:
      PasteSelection();
      c_.CaretInView();
      c_.AddChangeReasons(smrcTEXT | smrcUSEREDIT);
      c_.DoChange();
      c_.Invalidate();
      return 0;
    // True only for wParam 0 or 1 with plain text on the clipboard; HTML alone gives false here.
    case EM_CANPASTE:
      return (wParam == 0 || wParam == 1) && Clipboard().HasFormat(TClipFormat::cfText);
    default:
      return 0;
  }
}
