#include "debugger/run/run_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "debugger/perl/instrumenter.h"

std::string ReadAddedBytes(const std::string& path, long long& offset, size_t maxBytes) {
  std::string out;
  AppendAddedBytes(path, offset, maxBytes, out);
  return out;
}

size_t AppendAddedBytes(const std::string& path, long long& offset, size_t maxBytes, std::string& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return 0;
  size_t got = 0;
  struct stat st{};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > offset) {
    size_t want = static_cast<size_t>(st.st_size - offset);
    if (want > maxBytes) want = maxBytes;
    const size_t at = out.size();
    // A string that grows by reads of a long line grows in large steps: each step copies it.
    if (at + want > out.capacity()) out.reserve(std::max(at + want, 2 * out.capacity()));
    out.resize(at + want);
    while (got < want) {
      ssize_t n = pread(fd, out.data() + at + got, want - got, offset + static_cast<long long>(got));
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    out.resize(at + got);
    offset += static_cast<long long>(got);
  }
  ::close(fd);
  return got;
}

long long FileSizeOf(const std::string& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return -1;
  return st.st_size;
}

TSplitOutput TMailSplitter::Feed(const std::string& bytes) {
  if (names_.empty() && held_.empty() && open_ < 0) return {bytes, {}};  // no mail handle in any copy
  held_ += bytes;
  return Split(false);
}

TSplitOutput TMailSplitter::Finish() { return Split(true); }

void TMailSplitter::ContinueOpenBlock(TSplitOutput& out, size_t& pos, bool final) {
  const std::string end = kMailBlockEnd;
  const size_t stop = held_.find(end, pos);
  size_t upTo = stop;
  if (stop == std::string::npos) {
    // Keep back what may be the start of the end mark still arriving.
    size_t keep = 0;
    if (!final)
      for (size_t k = std::min(end.size() - 1, held_.size() - pos); k > 0 && keep == 0; --k)
        if (held_.compare(held_.size() - k, k, end, 0, k) == 0) keep = k;
    upTo = held_.size() - keep;
  }
  if (open_ < 2 && upTo > pos) out.blocks.push_back({open_, names_[static_cast<size_t>(open_)], held_.substr(pos, upTo - pos)});
  if (stop == std::string::npos) {
    pos = upTo;
    if (final) open_ = -1;
    return;
  }
  pos = stop + end.size();
  open_ = -1;
}

TSplitOutput TMailSplitter::Split(bool final) {
  TSplitOutput out;
  const std::string end = kMailBlockEnd;
  size_t longestKey = 0;
  for (const std::string& n : names_) longestKey = std::max(longestKey, n.size() + 1);
  size_t pos = 0;
  if (open_ >= 0 && static_cast<size_t>(open_) >= names_.size()) open_ = -1;
  if (open_ >= 0) {
    ContinueOpenBlock(out, pos, final);
    if (open_ >= 0) {
      held_.erase(0, pos);
      return out;
    }
  }
  while (pos < held_.size()) {
    // The first key of any name at or after POS.
    size_t keyAt = std::string::npos;
    int which = -1;
    for (size_t i = 0; i < names_.size(); ++i) {
      size_t k = held_.find(names_[i] + "~", pos);
      if (k < keyAt) {
        keyAt = k;
        which = static_cast<int>(i);
      }
    }
    if (keyAt == std::string::npos) {
      // Keep back a tail that may be the start of a key still arriving.
      size_t keep = final ? 0 : std::min(longestKey, held_.size() - pos);
      while (keep > 0) {
        std::string_view tail(held_.data() + held_.size() - keep, keep);
        bool prefix = false;
        for (const std::string& n : names_)
          if ((n + "~").compare(0, keep, tail) == 0) prefix = true;
        if (prefix) break;
        --keep;
      }
      out.output.append(held_, pos, held_.size() - keep - pos);
      held_.erase(0, held_.size() - keep);
      return out;
    }
    out.output.append(held_, pos, keyAt - pos);
    size_t after = keyAt + names_[which].size() + 1;
    size_t blanks = after;
    while (blanks < held_.size() && (held_[blanks] == ' ' || held_[blanks] == '\t')) ++blanks;
    if (blanks == held_.size() && !final) {  // the key's "~" may still come
      held_.erase(0, keyAt);
      return out;
    }
    std::string lead = held_.substr(after, blanks - after);  // blanks stay in the output
    size_t body = blanks < held_.size() && held_[blanks] == '~' ? blanks + 1 : blanks;
    size_t stop = held_.find(end, body);
    if (stop == std::string::npos) {
      if (final) {  // a block that never ended: its text stays in the output
        out.output += lead;
        out.output.append(held_, body, std::string::npos);
        held_.clear();
        return out;
      }
      if (held_.size() - keyAt < kMaxHeldBlock) {
        held_.erase(0, keyAt);
        return out;
      }
      // Too long to hold back (a large mail): its page takes it piece by piece from here,
      // up to its end mark, which no page shows.
      out.output += lead;
      open_ = which;
      pos = body;
      ContinueOpenBlock(out, pos, false);
      held_.erase(0, pos);
      return out;
    }
    out.output += lead;
    if (which < 2) out.blocks.push_back({which, names_[which], held_.substr(body, stop - body)});
    pos = stop + end.size();
  }
  held_.clear();
  return out;
}
