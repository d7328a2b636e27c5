#pragma once
// Offers back the old text of files whose write in place never finished (kept_copies.h):
// at the start of either program, and before a file is opened.
#include <string>

class TPrompter;

// For each file with a left copy (only FILE when it is given): asks the user, under CAPTION,
// whether to put the kept text back. Yes writes it over the file; No lets it go. Either way
// the file's copies are removed; a copy that cannot be put back stays, and the user is told
// why and where it is. Answers whether a copy was put back.
bool OfferKeptCopies(TPrompter& prompter, const std::string& caption, const std::string& file = {});

// The question asked about FILE.
std::string KeptCopyQuestion(const std::string& file);
