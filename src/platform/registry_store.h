#pragma once
// The per-user registry: string and binary values under keys written as paths with
// backslashes ("Software\Harrowgate\Quillmate\Output"). Key and value names match without
// case. The store is one text file; each write is locked and replaces the file atomically,
// and a corrupt line is skipped when reading (and kept as it is when writing).
//
// The file, one item a line:
//   ; a comment
//   [Software\Harrowgate\Quillmate\Output]         a key, as written
//   "Highlighting - HTML / JS / VBS"="Tavren6:..."  a string value
//   "Key Assignments - PERL"=hex:0854617672         a binary value
// Inside quotes a backslash, a double quote and every control byte are written as "\\",
// "\"" and "\xHH", so no name or value can break a line or forge another one. A key may not
// hold a control byte. The values of a key are those in the lines after its header up to
// the next line that starts with "["; a value that sits under a corrupt header is skipped.
#include <optional>
#include <string>
#include <string_view>

class TRegistryStore {
 public:
  explicit TRegistryStore(std::string path);

  const std::string& Path() const { return path_; }

  // A key exists when it was created or holds values, or when one of its subkeys exists.
  bool KeyExists(std::string_view key) const;
  bool ValueExists(std::string_view key, std::string_view name) const;
  // The value when it exists with that type.
  std::optional<std::string> ReadString(std::string_view key, std::string_view name) const;
  std::optional<std::string> ReadBinary(std::string_view key, std::string_view name) const;
  // Creates the key when missing; false when the file cannot be written (or the key holds
  // a control byte).
  bool WriteString(std::string_view key, std::string_view name, std::string_view value);
  bool WriteBinary(std::string_view key, std::string_view name, std::string_view bytes);
  bool CreateKey(std::string_view key);
  // True when the value is gone afterwards (also when it never existed).
  bool DeleteValue(std::string_view key, std::string_view name);

 private:
  std::string path_;
};
