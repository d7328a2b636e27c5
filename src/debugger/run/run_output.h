#pragma once
// Following a run's output and error files while perl writes them: each read takes only
// the bytes added since the last one, at most a bounded amount per tick, so a script that
// prints without end never freezes the window; the mail splitter moves the blocks that
// the script printed to its mail handles out of the output, each when its end mark has
// arrived, or piece by piece once it is too long to hold back.
#include <cstddef>
#include <string>
#include <vector>

// Reads the bytes of PATH from OFFSET on, at most MAX_BYTES; OFFSET grows by what was read.
// Empty when nothing was added or the file cannot be read now.
std::string ReadAddedBytes(const std::string& path, long long& offset, size_t maxBytes);
// The same, appended to OUT (no copy of its own); answers how many bytes came.
size_t AppendAddedBytes(const std::string& path, long long& offset, size_t maxBytes, std::string& out);

// The size of PATH, -1 when it cannot be read now.
long long FileSizeOf(const std::string& path);

// A block, or a piece of one: the pieces of a long block come in order, each appended to the
// page after the one before.
struct TMailBlock {
  int page = 0;  // 0 the first mail handle's page, 1 the second's
  std::string name;
  std::string text;
};

struct TSplitOutput {
  std::string output;  // for the output pane
  std::vector<TMailBlock> blocks;
};

class TMailSplitter {
 public:
  // NAMES: the mail handles' names in the order the rewrite met them (the first two get
  // pages, blocks of others are dropped).
  void SetNames(std::vector<std::string> names) { names_ = std::move(names); }
  // Takes the next bytes of the output.
  TSplitOutput Feed(const std::string& bytes);
  // The end of the run: a block without its end mark, and any held bytes, go to the output
  // (the rest of a block already passed on in pieces goes to its page).
  TSplitOutput Finish();
  void Reset() {
    held_.clear();
    open_ = -1;
  }

  // A block held back this long without its end mark is passed on in pieces.
  static constexpr size_t kMaxHeldBlock = 1 << 20;

 private:
  TSplitOutput Split(bool final);
  // Passes on what is held of the open block, up to its end mark when it came.
  void ContinueOpenBlock(TSplitOutput& out, size_t& pos, bool final);
  std::vector<std::string> names_;
  std::string held_;  // bytes that may still start or be a block
  int open_ = -1;     // the name whose block was passed on in part and has not ended
};
