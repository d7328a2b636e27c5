/*
 * TempDir makes a uniquely named folder under the system temporary folder and removes it, with
 * everything inside, when it is destroyed. ReadFileBytes and WriteFileBytes throw
 * std::runtime_error when a file cannot be opened; read turns that into an empty string, while
 * write lets it through.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

TempDir::TempDir() {
  // mkdtemp replaces the trailing XXXXXX in place, so the template has to be a writable buffer.
  std::string tmpl = (std::filesystem::temp_directory_path() / "qmtest-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Restores the owner's permissions first, so that a folder whose permissions a test took away
  // can still be emptied; the error_code keeps the destructor from throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& content) const {
  auto p = path_ / name;
  // Makes any folders a nested name such as "a/b.txt" needs.
  std::filesystem::create_directories(p.parent_path());
  WriteFileBytes(p, content);
  return p.string();
}

std::string TempDir::read(const std::string& name) const {
  try {
    return ReadFileBytes(path_ / name);
  } catch (const std::exception&) {
    return {};
  }
}

std::string ReadFileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + p.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFileBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + p.string());
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
