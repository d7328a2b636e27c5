// Loading and saving whole documents, for the editor control. A load reads everything before it
// touches the document, and a save writes a temporary file that replaces the original only
// when it is complete, so neither a failed load nor a failed save costs the user text.
#include <cerrno>
#include <climits>
#include <new>
#include <sys/stat.h>

#include "base/fast_memory_stream.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/document/undo_stack.h"
#include "editor/transfer/own_line_ends.h"
#include "editor/transfer/transfer_services.h"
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
  const TChRange kept = c.Selection();
  const bool callerLocked = c.Perform(SM_UPDATELOCK, 0, 0) != 0;
  if (!callerLocked) c.Perform(SM_UPDATELOCK, smSet, 1);
  TChRange all{0, c.GetNumChars()};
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

void TTransferServices::LoadText(std::string_view bytes) {
  if (static_cast<int64_t>(bytes.size()) > kMaxText) throw EVizodiVidu(SNotEnoughMemory);
  try {
    c_.TakeLoadedText(bytes);
  } catch (const std::bad_alloc&) {
    throw EVizodiVidu(SNotEnoughMemory);
  } catch (const EOutOfMemory&) {
    throw EVizodiVidu(SNotEnoughMemory);
  }
  TextSaved(bytes);
}

void TTransferServices::TextSaved(std::string_view bytes) {
  if (HasOwnLineEnds(bytes)) s_.FOwnLineEnds.assign(bytes);
  else std::string().swap(s_.FOwnLineEnds);
}

std::string TTransferServices::FileText(int32_t flags) {
  TMemoryStream stream;
  ExportTo(stream, flags & (TCustomVizodiVidu::efCRLF | TCustomVizodiVidu::efUNIX), {0, c_.GetNumChars()});
  std::string text = stream.TakeBytes();
  return s_.FOwnLineEnds.empty() ? text : KeepOwnLineEnds(s_.FOwnLineEnds, text);
}

void TTransferServices::LoadFromStream(TStream& stream) {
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

void TTransferServices::LoadFromFile(const std::string& fileName) {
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
  if (c_.HasOption(smoTitleAsFilename)) s_.FFileName = fileName;
}

void TTransferServices::WriteSaveFormat(TStream& stream, std::string* written) {
  using C = TCustomVizodiVidu;
  int32_t flags = c_.GetSelLineStyle() == lsCRLF ? C::efCRLF : 0;
  if (s_.FSaveFormat == sfRTF) flags = C::efRTF;
  if (s_.FSaveFormat == sfHTML) flags = C::efHTML;
  if (s_.FSaveFormat == sfUNIX) flags = C::efUNIX;
  try {
    if (!(flags & (C::efRTF | C::efHTML)) && !s_.FOwnLineEnds.empty()) {
      std::string text = FileText(flags);
      stream.WriteBuffer(text);
      if (written) *written = std::move(text);
      return;
    }
    ExportTo(stream, flags, {0, c_.GetNumChars()});
  } catch (const EStreamError&) {
    throw EFileSaveError(SCouldNotSave);
  }
}

void TTransferServices::SaveToStream(TStream* stream) {
  if (!stream) throw EFileSaveError(SBadStreamInstance);
  SaveSelectingAll(c_, [&] { WriteSaveFormat(*stream); });
}

void TTransferServices::SaveToFile(const std::string& fileName) {
  std::string written;
  SaveSelectingAll(c_, [&] { ReplaceFileFrom(fileName, [&](TStream& stream) { WriteSaveFormat(stream, &written); }); });
  // What the file holds now is what later saves keep line ends from.
  if (!s_.FOwnLineEnds.empty()) TextSaved(written);
  if (c_.HasOption(smoTitleAsFilename)) s_.FFileName = fileName;
}
