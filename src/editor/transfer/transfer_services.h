#pragma once
// The control's transfer services: whole texts loaded and saved (file_io.cpp), the text
// exported (export.cpp) and the clipboard (clipboard.cpp). The control owns one and forwards
// its published methods and messages to it; the services keep the save format, the file name,
// the clipboard and the file's own line ends to themselves, and reach the text, the selection
// and the view through the control's methods.
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/document/line.h"
#include "editor/transfer/clipboard.h"
#include "editor/transfer/transfer_state.h"

class TCustomVizodiVidu;
class TStream;

class TTransferServices {
 public:
  explicit TTransferServices(TCustomVizodiVidu& control) : c_(control) {}
  TTransferServices(const TTransferServices&) = delete;
  TTransferServices& operator=(const TTransferServices&) = delete;

  // ---- Loading and saving (file_io.cpp); see the control's methods of the same names.
  void LoadText(std::string_view bytes);
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const std::string& fileName);
  void WriteSaveFormat(TStream& stream, std::string* written = nullptr);
  void SaveToStream(TStream* stream);
  void SaveToFile(const std::string& fileName);
  std::string FileText(int32_t flags);
  void TextSaved(std::string_view bytes);
  // A text typed after a clear is no longer the file's: none of its line ends is kept.
  void ForgetOwnLineEnds() { std::string().swap(s_.FOwnLineEnds); }

  // ---- Export (export.cpp)
  void ExportTo(TStream& stream, int32_t flags, TChRange range);
  std::string ExportSelection(int32_t flags);

  // ---- The clipboard (clipboard.cpp)
  void CopySelection();
  void CutSelection();
  void PasteSelection();
  // The messages of export and the clipboard.
  intptr_t Perform(uint32_t msg, uintptr_t wParam, intptr_t lParam);

  // ---- Properties
  TSaveFormat SaveFormat() const { return s_.FSaveFormat; }
  void SetSaveFormat(TSaveFormat format) { s_.FSaveFormat = format; }
  const std::string& FileName() const { return s_.FFileName; }
  void SetFileName(std::string name) { s_.FFileName = std::move(name); }
  void SetClipboard(TClipboard* clipboard) { s_.FClipboard = clipboard; }
  TClipboard& Clipboard() const { return s_.FClipboard ? *s_.FClipboard : ProcessClipboard(); }
  uint8_t ClipCopyFormats() const { return s_.FClipCopyFormats; }
  void SetClipCopyFormats(uint8_t formats) { s_.FClipCopyFormats = formats; }

 private:
  // The editor's tests look inside through TControlParts::Transfer.
  friend class TControlParts;

  TCustomVizodiVidu& c_;
  TTransferState s_;
};
