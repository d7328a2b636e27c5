#pragma once
// What editor_bench and its reference program share: the one line each prints, the file
// they read, the needle they look for and the memory they measure.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

// A needle that Perl text does not hold: long, the best case of a skip search.
inline const char* const kMissingNeedle = "qm_not_in_this_text_zq";
// Short needles that the text given does not hold (case ignored); empty when every
// candidate occurs. Short needles are the worst case of a skip search: it skips little.
inline std::string AbsentNeedle(const std::string& text, size_t length) {
  std::string lowered(text);
  for (char& ch : lowered) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
  // Letters Perl text is full of first, so the scan stops often to compare.
  const std::string letters = "etaoinsrhldcumfpgwybvkxjqz";
  std::string needle(length, 'e');
  std::vector<size_t> digit(length, 0);
  for (;;) {
    for (size_t i = 0; i < length; ++i) needle[i] = letters[digit[i]];
    if (lowered.find(needle) == std::string::npos) return needle;
    size_t i = length;
    while (i > 0 && ++digit[i - 1] == letters.size()) digit[--i] = 0;
    if (i == 0) return "";
  }
}

struct TEditorBenchLine {
  size_t bytes = 0;
  size_t lines = 0;
  double loadMs = 0, lexMs = 0, findMs = 0, find2Ms = 0, find4Ms = 0, type1000Ms = 0, rssDeltaMB = 0, heapDeltaMB = 0;
  // The floors of the load and the highlight (editor_floors.h), timed in the same process.
  double floorLoadMs = 0, floorLexMs = 0;

  void Print() const {
    std::printf("bytes=%zu lines=%zu load_ms=%.1f lex_ms=%.1f find_ms=%.2f find2_ms=%.2f find4_ms=%.2f type1000_ms=%.1f "
                "rss_delta_MB=%.1f heap_delta_MB=%.1f floor_load_ms=%.1f floor_lex_ms=%.1f\n",
                bytes, lines, loadMs, lexMs, findMs, find2Ms, find4Ms, type1000Ms, rssDeltaMB, heapDeltaMB, floorLoadMs,
                floorLexMs);
  }
  // Reads a line printed by Print; false when TEXT holds none.
  bool Parse(const std::string& text) {
    return std::sscanf(text.c_str(),
                       "bytes=%zu lines=%zu load_ms=%lf lex_ms=%lf find_ms=%lf find2_ms=%lf find4_ms=%lf type1000_ms=%lf "
                       "rss_delta_MB=%lf heap_delta_MB=%lf floor_load_ms=%lf floor_lex_ms=%lf",
                       &bytes, &lines, &loadMs, &lexMs, &findMs, &find2Ms, &find4Ms, &type1000Ms, &rssDeltaMB,
                       &heapDeltaMB, &floorLoadMs, &floorLexMs) == 12;
  }
};

// The processor time of the calling thread in milliseconds, user and system (page faults
// included): what a timing of single-threaded work reads when the machine is busy with other
// work, which only delays it. Both editors and the floors are timed with it.
inline double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
template <class TWork>
double ThreadMsOf(TWork&& work) {
  const double t0 = ThreadMs();
  work();
  return ThreadMs() - t0;
}

// The whole file as bytes; false when it cannot be read.
inline bool ReadWholeFile(const char* path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  bytes.resize(static_cast<size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(bytes.data(), size));
}

// Lines of the file: its line ends, and one more for text after the last.
inline size_t CountLines(const std::string& bytes) {
  size_t lines = 0;
  for (size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) ++lines;
  return lines + (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r');
}

// The resident memory of this process, in MB.
inline double ResidentMB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Both editors run on an allocator that behaves the same on any machine: glibc raises its
// threshold for mapping a block of its own after such a block is freed, so that later blocks
// below the new threshold stay in the heap and their memory is kept when they are freed;
// how much that keeps depends on what the program (and the libraries it loads: fonts, the
// platform plugin) freed before. A fixed threshold and one arena rule that out.
inline void FixAllocator() {
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
  mallopt(M_ARENA_MAX, 1);
}

// What the memory figures of both editors count, in MiB: the resident memory once the
// allocator has given back what is free (so that what is counted is what the editor holds),
// and the bytes the program holds from the allocator (blocks in use, blocks mapped on their
// own) plus OWNMAPPED bytes it mapped itself.
inline double HeldResidentMB() {
  malloc_trim(0);
  return ResidentMB();
}
inline double AllocatedMB(size_t ownMapped = 0) {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd + ownMapped) / (1024.0 * 1024.0);
}
