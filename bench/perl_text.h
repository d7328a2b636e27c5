/*
 * Gathers the .pm and .pl files under four roots, sorts them so the order is fixed, and reads them
 * only until SIZE bytes are reached; it then grows the text by appending its own start and trims
 * it to exactly SIZE.
 */
#pragma once
// Perl text for benchmarks: the Perl modules installed on this machine, in path order,
// repeated or cut to SIZE bytes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string PerlText(size_t size) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (const char* root : {"/usr/share/perl", "/usr/share/perl5", "/usr/lib/x86_64-linux-gnu/perl-base",
                           "/usr/lib/x86_64-linux-gnu/perl"}) {
    std::error_code ec;
    // The error-code form ends the walk of a missing or unreadable root without throwing, and the
    // next root is still tried.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
      const auto ext = it->path().extension();
      if (it->is_regular_file(ec) && (ext == ".pm" || ext == ".pl")) files.push_back(it->path());
    }
  }
  std::sort(files.begin(), files.end());
  std::string text;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    text.append(std::istreambuf_iterator<char>(in), {});
    if (text.size() >= size) break;
  }
  if (text.empty()) {
    std::fprintf(stderr, "no Perl modules found\n");
    std::exit(1);
  }
  while (text.size() < size) text += text.substr(0, size - text.size());
  text.resize(size);
  return text;
}
