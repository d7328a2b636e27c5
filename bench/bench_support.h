#pragma once
// What the benchmarks share: Perl text to work on and the best of repeated timings.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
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

// TEXT with characters beyond ASCII in UTF-8 on every line: the first letter of a line
// becomes one of é, ö (two bytes), — (three), 中 (three, wide) or 😀 (four), in turn; a line
// without a letter starts with "#é". Cut back to TEXT's size at a line end. With ASCII, the
// same text with an ASCII letter in each of those places: its twin for comparisons, with the
// same rows and tokens.
inline std::string WithUtf8OnEveryLine(const std::string& text, bool ascii = false) {
  static const char* const kChars[] = {"\xC3\xA9", "\xC3\xB6", "\xE2\x80\x94", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80"};
  static const char* const kTwins[] = {"q1", "q2", "q3_", "q4_", "q5__"};
  const char* const* chars = ascii ? kTwins : kChars;
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  size_t n = 0;
  for (size_t from = 0; from < text.size();) {
    size_t end = text.find('\n', from);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string_view line(text.data() + from, end - from);
    const char* ch = chars[n++ % 5];
    const auto letter = std::find_if(line.begin(), line.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    if (letter != line.end()) {
      const size_t at = static_cast<size_t>(letter - line.begin());
      out.append(line.substr(0, at)).append(ch).append(line.substr(at + 1));
    } else {
      out.append("#").append(chars[0]).append(line);
    }
    from = end;
  }
  const size_t cut = out.rfind('\n', text.size());
  out.resize(cut == std::string::npos ? text.size() : cut + 1);
  return out;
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

// The best times of A and of B over REPS rounds of one run each, in seconds: a slow spell of a
// shared machine then falls on both alike.
inline std::pair<double, double> BestInTurn(int reps, const std::function<void()>& a, const std::function<void()>& b) {
  std::pair<double, double> best{1e9, 1e9};
  for (int i = 0; i < reps; ++i) {
    best.first = std::min(best.first, Best(1, a));
    best.second = std::min(best.second, Best(1, b));
  }
  return best;
}

// The median of V (0 for none).
inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Keeps freed memory in the heap: otherwise every large input's work comes from fresh pages,
// and how fast the machine hands them out (not the code measured) decides how a large input
// compares with a small one.
inline void KeepFreedMemory() {
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
}
