#include "platform/kept_copy_offer.h"

#include <cstddef>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/exceptions.h"
#include "platform/kept_copies.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/stream.h"

std::string KeptCopyQuestion(const std::string& file) {
  return Format(
      "A save of %s did not finish: the program writing it ended while the file was half written, so it may hold "
      "part of the new text and part of the old.\n\nThe text the file had before that save was kept. Put it back "
      "into the file?\n\nNo leaves the file as it is; the kept text stays in %s.",
      file, KeptCopiesFolder());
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

// The copies of one file, oldest first, walked back from the newest against the file as it is
// now: a copy whose write finished, or that wrote nothing, goes; one whose write the file
// shows cut off leads to the one before it (whose cut its old text holds); anything else
// means the file was saved or changed since, and that copy and those before it are retired.
// Answers the oldest copy the file is still a cut of (npos: none), with CUT marking the
// copies from it to the newest that share its cut.
size_t OldestCut(const std::vector<TLeftCopy>& copies, std::vector<bool>& cut, std::vector<std::string>& retired) {
  const TFileContents now = ReadFileNow(copies.front().file);
  // A file that cannot be read cannot be judged: the oldest copy is offered, as it is.
  cut.assign(copies.size(), now.State == TFileState::Unreadable);
  if (now.State == TFileState::Unreadable) return 0;
  std::string current = now.Bytes;
  size_t oldest = std::string::npos;
  for (size_t i = copies.size(); i-- > 0;) {
    const TFileContents old = ReadFileNow(copies[i].copy);
    if (old.State != TFileState::Read) return oldest;
    const TLeftState state = now.State == TFileState::Missing ? TLeftState::Changed
                                                              : StateOfLeftCopy(copies[i], old.Bytes, current);
    if (state == TLeftState::Cut) {
      cut[i] = true;
      oldest = i;
      current = old.Bytes;
      continue;
    }
    if (state == TLeftState::Untouched) {
      // Nothing was written: the copies before it are judged against the same text.
      DiscardLeftCopy(copies[i]);
      continue;
    }
    const auto retire = [&](const TLeftCopy& copy) {
      if (std::string kept = RetireLeftCopy(copy); !kept.empty()) retired.push_back(std::move(kept));
    };
    if (state == TLeftState::Changed) retire(copies[i]);
    else DiscardLeftCopy(copies[i]);
    for (size_t j = 0; j < i; ++j) retire(copies[j]);
    break;
  }
  return oldest;
}
}  // namespace

std::string RetiredCopyNotice(const std::string& file, bool fileExists, const std::vector<std::string>& kept) {
  std::string where;
  for (const std::string& copy : kept) where += "\n" + copy;
  return Format("%s\n\nThe text it had before a save of it that did not finish is kept in:%s\n\n"
                "Kept copies are removed after %lld days, and the oldest sooner once they hold more than %lld MB "
                "together.",
                fileExists ? Format("%s was changed since a save of it was cut off, so its old text is not offered back.",
                                    file)
                           : Format("%s no longer exists.", file),
                where, kRetiredCopyDays, kRetiredCopyBytes >> 20);
}

bool OfferKeptCopies(TPrompter& prompter, const std::string& caption, const std::string& file) {
  if (file.empty()) RemoveDeadTemporaries();
  const std::vector<TLeftCopy> left = LeftCopies(file);
  bool restored = false;
  // What was retired without a question, by file, told once the folder is pruned (so that
  // only copies that stay are named).
  std::vector<std::pair<std::string, std::vector<std::string>>> retiredUnasked;
  bool pruneDue = file.empty();
  std::vector<bool> done(left.size(), false);
  for (size_t i = 0; i < left.size(); ++i) {
    if (done[i]) continue;
    std::vector<TLeftCopy> copies;
    for (size_t j = i; j < left.size(); ++j)
      if (left[j].file == left[i].file) {
        copies.push_back(left[j]);
        done[j] = true;
      }
    std::vector<bool> cut;
    std::vector<std::string> retired;
    const size_t at = OldestCut(copies, cut, retired);
    if (!retired.empty()) {
      retiredUnasked.emplace_back(copies.front().file, std::move(retired));
      pruneDue = true;
    }
    if (at == std::string::npos) continue;
    // Of several copies the file is a cut of (saves killed one after the other), the oldest
    // holds the text from before the first; the later ones hold what that save left.
    const TLeftCopy& oldest = copies[at];
    TMessageBoxRequest ask;
    ask.Caption = caption;
    ask.Text = KeptCopyQuestion(oldest.file);
    ask.Buttons = mbYesNo;
    ask.Type = mtWarning;
    ask.DefaultResult = mrNo;  // what is on the disk stays unless the user says otherwise
    const bool putBack = prompter.MessageBox(ask) == mrYes;
    if (putBack) {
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
    for (size_t j = at; j < copies.size(); ++j) {
      if (!cut[j]) continue;
      // Declined: the question said where the text stays.
      if (j == at && !putBack) pruneDue = !RetireLeftCopy(copies[j]).empty() || pruneDue;
      else DiscardLeftCopy(copies[j]);
    }
  }
  if (pruneDue) PruneRetiredCopies();
  for (const auto& [retiredFile, copies] : retiredUnasked) {
    std::vector<std::string> kept;
    for (const std::string& copy : copies)
      if (FileExists(copy)) kept.push_back(copy);
    if (kept.empty()) continue;
    TMessageBoxRequest told;
    told.Caption = caption;
    told.Text = RetiredCopyNotice(retiredFile, ReadFileNow(retiredFile).State != TFileState::Missing, kept);
    told.Type = mtInformation;
    prompter.MessageBox(told);
  }
  return restored;
}
