#pragma once
// Offers back the old text of files whose write in place never finished (kept_copies.h):
// at the start of either program, and before a file is opened.
#include <string>
#include <vector>

class TPrompter;

// For each file with a left copy (only FILE when it is given) that the file is still a cut of:
// asks the user, under CAPTION, whether to put the kept text back. Yes writes it over the
// file; No (the default) leaves the file as it is and keeps the text for the user in the
// copies' folder, offered no more. A copy whose write finished, or wrote nothing, goes without
// a question; one the file no longer matches (saved again, or changed by another program) is
// kept the same way as a declined one, and the user is told where it is kept. A copy that
// cannot be put back stays, and the user is told why and where it is. The retired copies are
// pruned (kept_copies.h) at a start and after a copy is retired. Answers whether a copy was put back. Without FILE (at a start),
// the temporaries that saves of programs that ended left are removed first.
bool OfferKeptCopies(TPrompter& prompter, const std::string& caption, const std::string& file = {});

// The question asked about FILE.
std::string KeptCopyQuestion(const std::string& file);
// Told when copies of FILE were retired without a question (the file changed since the cut
// save, or, without FILEEXISTS, is gone): where each one, KEPT, now is, and for how long.
std::string RetiredCopyNotice(const std::string& file, bool fileExists, const std::vector<std::string>& kept);
