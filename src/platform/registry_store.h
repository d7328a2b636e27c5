#pragma once
// The per-user registry: string and binary values under keys written as paths with
// backslashes ("Software\Harrowgate\Quillmate\Output"). Key and value names match without
// case. The store is one text file; each write is locked and replaces the file atomically,
// and a corrupt line is skipped when reading.
#include <optional>
#include <string>
#include <string_view>

class TRegistryStore {
 public:
  explicit TRegistryStore(std::string path);

  const std::string& Path() const { return path_; }

  bool KeyExists(std::string_view key) const;
  bool ValueExists(std::string_view key, std::string_view name) const;
  // The value when it exists with that type.
  std::optional<std::string> ReadString(std::string_view key, std::string_view name) const;
  std::optional<std::string> ReadBinary(std::string_view key, std::string_view name) const;
  // Creates the key when missing; false when the file cannot be written.
  bool WriteString(std::string_view key, std::string_view name, std::string_view value);
  bool WriteBinary(std::string_view key, std::string_view name, std::string_view bytes);
  bool CreateKey(std::string_view key);
  bool DeleteValue(std::string_view key, std::string_view name);

 private:
  std::string path_;
};
