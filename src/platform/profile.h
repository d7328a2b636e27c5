#pragma once
// Ini files with the semantics of the Windows profile functions that both programs
// rely on: section and key names match without case, the first match wins, values are
// trimmed, reads are cut to the caller's buffer size, integers are the leading digits.
// Every read sees the file as it is on disk now; every write is a locked
// read-modify-write that replaces the file atomically (temporary file, then rename), so
// two programs writing at once lose nothing and a write killed half-way leaves the old
// file whole. A write changes only the line of its key: every other line keeps its bytes,
// and new lines take the file's own line end (LF in a new file). The file and its folder
// are created by the first write. A batch keeps the file in memory between BeginBatch and
// EndBatch and writes it once.
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"

class TProfileFile {
 public:
  // ACCESS: the permission bits the file may have at most once written (see atomic_file.h).
  explicit TProfileFile(std::string path, unsigned access = kAnyAccess);
  ~TProfileFile();
  TProfileFile(const TProfileFile&) = delete;
  TProfileFile& operator=(const TProfileFile&) = delete;

  const std::string& Path() const { return path_; }

  // GetPrivateProfileString: the value of KEY in SECTION, else DEF; the result is cut to
  // SIZE - 1 characters (SIZE 0 gives an empty text).
  std::string ReadString(std::string_view section, std::string_view key, std::string_view def,
                         size_t size) const;
  // GetPrivateProfileInt: an optional sign and the leading decimal digits of the value;
  // DEF when the key is missing or the value does not start with a number.
  int ReadInt(std::string_view section, std::string_view key, int def) const;
  // Names of the keys of SECTION, in file order; names of all sections, in file order.
  std::vector<std::string> ReadKeys(std::string_view section) const;
  std::vector<std::string> ReadSections() const;
  bool SectionExists(std::string_view section) const;

  // WritePrivateProfileString. Returns false, and changes nothing, when the file cannot be
  // written or when the names or value are refused: a section or key that is empty,
  // contains a line break or "=" (keys), "]" (sections), or a key that starts with "[";
  // a value containing a line break. A NUL byte is refused like a line break. Names are
  // trimmed; the value is written as given (a read trims it).
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteInt(std::string_view section, std::string_view key, int value);
  // Removes every line of KEY in the section that reads see.
  bool DeleteKey(std::string_view section, std::string_view key);
  // Writing a section with no key: removes the section and all its keys (every section of
  // that name, so that none is left to read).
  bool DeleteSection(std::string_view section);

  // Batch mode (project files): between these calls reads and writes use one copy in
  // memory, and writes answer true unless refused. EndBatch lays the batch's changes over
  // the file as it is then, in one locked write (false when that write fails). A nested
  // pair joins the outer batch; a batch still open when the object dies is ended then.
  void BeginBatch();
  bool EndBatch();
  // The text the batch holds now; ends the batch without writing anything.
  std::string DropBatch();
  // Why the last write that failed could not be made ("Permission denied"); empty when it
  // was refused for its names or value, or no write failed.
  const std::string& WriteError() const;

  // Empty when the file is missing (not an error) or could be read and parsed as text;
  // otherwise a sentence saying why its settings cannot be used (unreadable, binary).
  // Such a file reads as empty and is left as it is until a value is written: a write to
  // an unreadable file fails; a write to a binary one first keeps it as PATH + ".bad".
  std::string Problem() const;

 private:
  // False, for a write refused for its names or value.
  bool Refused();

  struct Impl;
  std::string path_;
  Impl* impl_;
};
