// Loading and saving whole documents of TCustomVizodiVidu. A load reads everything before it
// touches the document, and a save writes a temporary file that replaces the original only
// when it is complete, so neither a failed load nor a failed save costs the user text.
#include <cerrno>
#include <climits>
#include <new>
#include <sys/stat.h>

#include "base/fast_memory_stream.h"
#include "editor/control/control_parts.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/document/undo_stack.h"
#include "editor/transfer/own_line_ends.h"
#include "platform/atomic_file.h"
#include "platform/stream.h"

const char* const SNotEnoughMemory = "Not enough memory for operation";
const char* const SFOpenErrorText = "File '%s' cannot be opened for reading";
const char* const SBadStreamInstance = "Bad TStream instance";
const char* const SCouldNotSave = "Could not save text to stream";

namespace {
// Character indexes are 32-bit: a longer text cannot be held.
constexpr int64_t kMaxText = INT32_MAX - 1;

// Runs SAVE with everything selected under an update lock, then marks the text saved when it
// succeeded, and puts the selection back: the owner hears of a save once, as a change of
// selection and update, with the text already unmodified. The undo log stays, so a slip seen
// only after the save can still be undone. A lock the caller holds stays.
template <class Save>
void SaveSelectingAll(TCustomVizodiVidu& c, Save save) {
  const TChRange kept = TControlParts::Selection(c);
  const bool callerLocked = c.Perform(SM_UPDATELOCK, 0, 0) != 0;
  if (!callerLocked) c.Perform(SM_UPDATELOCK, smSet, 1);
  TChRange all{0, TControlParts::Store(c)->NumChars};
  c.Perform(SM_SELECTION, smSet | smQuiet, reinterpret_cast<intptr_t>(&all));
  auto restore = [&] {
    TChRange back = kept;
    c.Perform(SM_SELECTION, smSet, reinterpret_cast<intptr_t>(&back));
    if (!callerLocked) c.Perform(SM_UPDATELOCK, smSet, 0);
  };
  try {
    save();
  } catch (...) {
    restore();
    throw;
  }
  c.MarkSaved();
  restore();
}
}  // namespace

void TCustomVizodiVidu::LoadText(std::string_view bytes) {
  if (static_cast<int64_t>(bytes.size()) > kMaxText) throw EVizodiVidu(SNotEnoughMemory);
  const bool redraw = FView.Redraw();
  if (redraw) Perform(WM_SETREDRAW, 0, 0);
  TChRange all{0, FStore->NumChars};
  SetSelectionRange(all, true);
  TFastMemoryStream stream(bytes);
  // The highlighter stays out of the load; it sees the whole text afterwards.
  const int32_t activeParser = FActiveParser;
  FActiveParser = 0;
  BeginLoading();
  try {
    ImportMessage(stream, true);
  } catch (...) {
    FActiveParser = activeParser;
    // What was read so far must not pass for the file: the control is left empty.
    try {
      all = {0, FStore->NumChars};
      SetSelectionRange(all, true);
      DoReplaceSel({});
    } catch (...) {
    }
    EndLoading();
    DoUndoNotify(uoEmpty);
    FCaretColumn = 0;
    FBeyondEOL = false;
    if (redraw) Perform(WM_SETREDRAW, 1, 0);
    try {
      throw;
    } catch (const std::bad_alloc&) {
      throw EVizodiVidu(SNotEnoughMemory);
    } catch (const EOutOfMemory&) {
      throw EVizodiVidu(SNotEnoughMemory);
    }
  }
  EndLoading();
  // Every row is new (the load replaced the whole text): none has codes or an end context, and
  // each is flagged for highlighting, so nothing needs invalidating.
  FChangeReasons |= smrcTEXT;
  FPendingParseLine = FStore->FirstLine();
  FActiveParser = activeParser;
  if (GetCurrentParser()) Perform(SM_APPLYSETTINGS, 0, 0);
  TChRange start{0, 0};
  SetSelectionRange(start, true);
  FBeyondEOL = false;
  FCaretColumn = 0;
  FTrackColumn = 0;
  NewScrollPos(0, 0, false, false);
  if (redraw) Perform(WM_SETREDRAW, 1, 0);
  DoUndoNotify(uoEmpty);
  UpdateScrollBars();
  TextSaved(bytes);
}

void TCustomVizodiVidu::TextSaved(std::string_view bytes) {
  if (HasOwnLineEnds(bytes)) FOwnLineEnds.assign(bytes);
  else std::string().swap(FOwnLineEnds);
}

std::string TCustomVizodiVidu::FileText(int32_t flags) {
  TMemoryStream stream;
  ExportTo(stream, flags & (efCRLF | efUNIX), {0, FStore->NumChars});
  std::string text = stream.TakeBytes();
  return FOwnLineEnds.empty() ? text : KeepOwnLineEnds(FOwnLineEnds, text);
}

void TCustomVizodiVidu::LoadFromStream(TStream& stream) {
  std::string bytes;
  try {
    const int64_t size = stream.Remaining();
    if (size > kMaxText) throw EOutOfMemory(SNotEnoughMemory);
    bytes.resize(static_cast<size_t>(size));
    if (size > 0) stream.ReadBuffer(bytes.data(), size);
  } catch (const std::bad_alloc&) {
    throw EVizodiVidu(SNotEnoughMemory);
  } catch (const EOutOfMemory&) {
    throw EVizodiVidu(SNotEnoughMemory);
  }
  LoadText(bytes);
}

void TCustomVizodiVidu::LoadFromFile(const std::string& fileName) {
  const std::string cannotOpen = Format(SFOpenErrorText, fileName);
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) throw EFOpenError(cannotOpen);
  } else if (S_ISREG(st.st_mode) && st.st_size > kMaxText) {
    throw EVizodiVidu(SNotEnoughMemory);
  }
  TFileContents file;
  try {
    file = ReadFileNow(fileName);
  } catch (const std::bad_alloc&) {
    throw EVizodiVidu(SNotEnoughMemory);
  }
  if (file.State == TFileState::Missing) throw EFOpenError(cannotOpen);
  if (file.State == TFileState::Unreadable) throw EFOpenError(cannotOpen + ". " + file.Error);
  LoadText(file.Bytes);
  file.Bytes = std::string();
  if (HasOption(smoTitleAsFilename)) FFileName = fileName;
}

void TCustomVizodiVidu::WriteSaveFormat(TStream& stream, std::string* written) {
  int32_t flags = FStore->SelLineStyle == lsCRLF ? efCRLF : 0;
  if (FSaveFormat == sfRTF) flags = efRTF;
  if (FSaveFormat == sfHTML) flags = efHTML;
  if (FSaveFormat == sfUNIX) flags = efUNIX;
  try {
    if (!(flags & (efRTF | efHTML)) && !FOwnLineEnds.empty()) {
      std::string text = FileText(flags);
      stream.WriteBuffer(text);
      if (written) *written = std::move(text);
      return;
    }
    ExportTo(stream, flags, {0, FStore->NumChars});
  } catch (const EStreamError&) {
    throw EFileSaveError(SCouldNotSave);
  }
}

void TCustomVizodiVidu::SaveToStream(TStream* stream) {
  if (!stream) throw EFileSaveError(SBadStreamInstance);
  SaveSelectingAll(*this, [&] { WriteSaveFormat(*stream); });
}

void TCustomVizodiVidu::SaveToFile(const std::string& fileName) {
  std::string written;
  SaveSelectingAll(*this, [&] { ReplaceFileFrom(fileName, [&](TStream& stream) { WriteSaveFormat(stream, &written); }); });
  // What the file holds now is what later saves keep line ends from.
  if (!FOwnLineEnds.empty()) TextSaved(written);
  if (HasOption(smoTitleAsFilename)) FFileName = fileName;
}
