#pragma once
// Character groups: sets of 8-bit characters with a negation flag, a numbered table of
// distinct groups, and the character-class notation ("[^a-zA-Z0-9_]") that builds them.
#include <memory>
#include <string>
#include <vector>

#include "base/set256.h"
#include "base/sm_base.h"

class TSM_CharGroup : public TSM_Base {
 public:
  void Clear();
  // Adds every character from LOW to HIGH inclusive; nothing when HIGH < LOW.
  void AddRange(char low, char high);
  void AddChar(char c) { AddRange(c, c); }
  void AddCharSet(const TSet256& set) { set_ |= set; }
  // The lexer asks this for every character it scans: one bit test and one XOR.
  bool ContainsChar(char c) const { return set_.Contains(static_cast<uint8_t>(c)) != negated_; }
  // True when no bit is set, whatever the negation flag says.
  bool IsEmpty() const { return set_.IsEmpty(); }
  bool EqualTo(const TSM_CharGroup& other) const { return set_ == other.set_ && negated_ == other.negated_; }

  const TSet256& Set() const { return set_; }
  bool Negated() const { return negated_; }
  void SetNegated(bool negated) { negated_ = negated; }

  // 32 set bytes, an int32 range count (0 as written), the negation byte: 37 bytes. A read
  // also takes the counted 16-bit ranges that follow, adding the low byte of each end.
  void SaveToStream(TStream& stream) const override;
  void LoadFromStream(TStream& stream) override;

  const char* ClassName() const override { return "TSM_CharGroup"; }

 private:
  TSet256 set_;
  bool negated_ = false;
};

// A table of distinct groups, so that records can keep a small group number.
class TSM_CharGroupManager : public TSM_Base {
 public:
  void Clear();
  // The number of the first group equal to GROUP, entering a copy when there is none.
  int IdOfSet(const TSM_CharGroup& group);
  // The group with number ID, still owned here; EVizodiVidu "Invalid Set ID (%d)" otherwise.
  // Inline: the lexer asks for a group at every body step.
  TSM_CharGroup& GetCharSet(int id) const {
    if (id < 0 || id >= Count()) InvalidSetID(id);
    return *items_[static_cast<size_t>(id)];
  }
  int Count() const { return static_cast<int>(items_.size()); }
  // Slots allocated; they grow 16 at a time.
  int Capacity() const { return capacity_; }

  void SaveToStream(TStream& stream) const override;
  // Equal groups in the stream collapse into one number. A failed load leaves the table as it was.
  void LoadFromStream(TStream& stream) override;

  const char* ClassName() const override { return "TSM_CharGroupManager"; }

 private:
  [[noreturn]] static void InvalidSetID(int id);

  std::vector<std::unique_ptr<TSM_CharGroup>> items_;
  int capacity_ = 0;
};

// Clears GROUP and reads one character group from TEXT at the 1-based POSITION:
// a single character, a range "a-z" or a class "[...]" ("[^...]" negated), with escapes
// \t \b \e \s \n (13) \r (10), \x.. hexadecimal, \0.. octal, and \c for c itself. POSITION
// is left after the characters consumed. A range whose ends are out of order raises
// Exception "Characters not in correct order for range specifier".
void TSM_CharGroup_SetFromString(const std::string& text, int& position, TSM_CharGroup& group);
