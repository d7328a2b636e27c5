#pragma once
// The text of an ini file, parsed into sections of lines so that a change rewrites only the
// line it concerns: every other line keeps its bytes and its own line end (LF, CR LF or CR).
// A line "[name]" opens a section; a line with "=" in a section is a key; everything else
// (blank lines, comments, the lines before the first section) is kept and otherwise ignored.
// Lookups take the first section with the name and, in it, the first key with the name;
// names are trimmed and match without case. A document that is asked more than once builds
// indexes, so a batch of thousands of reads and edits costs about the same per call however
// large the file is.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/name_case.h"

class TIniDocument {
 public:
  explicit TIniDocument(std::string_view text = {});
  TIniDocument(TIniDocument&&) = default;
  TIniDocument& operator=(TIniDocument&&) = default;

  std::string Text() const;

  // The value of KEY, trimmed; nothing when the section or the key is missing.
  std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;
  // Key names of the first section named SECTION, and the names of all sections, each
  // name once (its first spelling), in file order.
  std::vector<std::string> Keys(std::string_view section) const;
  std::vector<std::string> Sections() const;
  bool HasSection(std::string_view section) const;

  // Edits; each tells whether the text changed. The caller has checked the names and value.
  // SetValue replaces the first key's value or adds the key after the last line of the
  // section that is not blank, or adds the section at the end of the file.
  bool SetValue(std::string_view section, std::string_view key, std::string_view value);
  // Removes every line of KEY in the first section named SECTION.
  bool RemoveKey(std::string_view section, std::string_view key);
  // Removes every section named SECTION, from its header to the next one.
  bool RemoveSection(std::string_view section);

 private:
  enum class TEol : uint8_t { None, Lf, CrLf, Cr };
  struct TLine {
    std::string_view Text;  // into source_ or added_, which never move or change
    TEol Eol;
  };
  using TNameIndex = std::unordered_map<std::string_view, size_t, TNameHash, TNameEqual>;
  struct TSection {
    std::string_view Name;  // trimmed; empty for the lines before the first header
    bool HasHeader = false;
    std::vector<TLine> Lines;  // Lines[0] is the header when there is one
    // Key name -> line of its first occurrence; rebuilt after a removal.
    mutable TNameIndex KeyIndex;
    mutable bool Indexed = false;
  };

  static constexpr size_t npos = static_cast<size_t>(-1);
  // Counts a call of the public interface; from the second call on, lookups use indexes.
  void Called() const { ++calls_; }
  bool UseIndexes() const { return calls_ > 1; }
  size_t FindSection(std::string_view section) const;
  size_t FindKey(const TSection& sec, std::string_view key) const;
  void IndexSections() const;
  void IndexKeys(const TSection& sec) const;
  std::string_view Add(std::string text);
  void EndLastLine();
  static std::string_view EolText(TEol eol);

  std::unique_ptr<const std::string> source_;
  std::deque<std::string> added_;   // the text of new and changed lines
  std::vector<TSection> sections_;  // sections_[0] holds the lines before the first header
  TEol eol_ = TEol::Lf;             // the file's line end, given to new lines
  mutable TNameIndex sectionIndex_;
  mutable bool sectionsIndexed_ = false;
  mutable unsigned calls_ = 0;
};

// Trims the blanks that ini names and values lose (space, tab, vertical tab, form feed).
std::string_view TrimIni(std::string_view s);
