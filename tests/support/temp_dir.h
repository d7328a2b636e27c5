#pragma once
// A fresh folder for one test, removed with everything in it when the test ends.
#include <filesystem>
#include <string>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Full path of NAME inside the folder, as a string.
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // Writes CONTENT (bytes as given) to NAME and returns its full path.
  std::string write(const std::string& name, const std::string& content) const;
  // Reads NAME whole; an empty string when it cannot be read.
  std::string read(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// Reads a whole file as bytes; throws std::runtime_error when it cannot be opened.
std::string ReadFileBytes(const std::filesystem::path& p);
void WriteFileBytes(const std::filesystem::path& p, const std::string& bytes);
