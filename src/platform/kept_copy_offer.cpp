#include "platform/kept_copy_offer.h"

#include <vector>

#include "platform/atomic_file.h"
#include "platform/exceptions.h"
#include "platform/kept_copies.h"
#include "platform/prompter.h"
#include "platform/stream.h"

std::string KeptCopyQuestion(const std::string& file) {
  return Format(
      "A save of %s did not finish: the program writing it ended while the file was half written, so it may hold "
      "part of the new text and part of the old.\n\nThe text the file had before that save was kept. Put it back "
      "into the file?\n\nNo deletes the kept text.",
      file);
}

namespace {
// Puts the bytes of COPY back into its file; empty when done, else why not.
std::string PutBack(const TLeftCopy& copy) {
  TFileContents kept = ReadFileNow(copy.copy);
  if (kept.State != TFileState::Read) return kept.Error.empty() ? "the kept text cannot be read" : kept.Error;
  try {
    ReplaceFileFrom(copy.file, [&](TStream& s) { s.WriteBuffer(kept.Bytes); });
  } catch (const Exception& e) {
    return e.Message();
  }
  return {};
}
}  // namespace

bool OfferKeptCopies(TPrompter& prompter, const std::string& caption, const std::string& file) {
  const std::vector<TLeftCopy> left = LeftCopies(file);
  bool restored = false;
  for (size_t i = 0; i < left.size(); ++i) {
    // Of several copies of one file, the oldest holds the text from before the first save
    // that failed; the later ones hold what that save left.
    bool seen = false;
    for (size_t j = 0; j < i; ++j) seen = seen || left[j].file == left[i].file;
    if (seen) continue;
    const TLeftCopy& oldest = left[i];
    TMessageBoxRequest ask;
    ask.Caption = caption;
    ask.Text = KeptCopyQuestion(oldest.file);
    ask.Buttons = mbYesNo;
    ask.Type = mtWarning;
    ask.DefaultResult = mrYes;
    if (prompter.MessageBox(ask) == mrYes) {
      if (const std::string problem = PutBack(oldest); !problem.empty()) {
        TMessageBoxRequest told;
        told.Caption = caption;
        told.Text = Format("The old text of %s could not be put back.\n%s\n\nIt stays in %s and is offered again "
                           "at the next start.",
                           oldest.file, problem, oldest.copy);
        told.Type = mtError;
        prompter.MessageBox(told);
        continue;
      }
      restored = true;
    }
    for (const TLeftCopy& copy : left)
      if (copy.file == oldest.file) DiscardLeftCopy(copy);
  }
  return restored;
}
