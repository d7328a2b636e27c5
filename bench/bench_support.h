#pragma once
// What the benchmarks share: Perl text to work on and the best of repeated timings.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

// The Perl modules installed on this machine, in path order, repeated or cut to SIZE bytes.
inline std::string PerlText(size_t size) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (const char* root : {"/usr/share/perl", "/usr/share/perl5", "/usr/lib/x86_64-linux-gnu/perl-base",
                           "/usr/lib/x86_64-linux-gnu/perl"}) {
    std::error_code ec;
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

// Best time of REPS runs of WORK, in seconds.
inline double Best(int reps, const std::function<void()>& work) {
  double best = 1e9;
  for (int i = 0; i < reps; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

// The median of V (0 for none).
inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
