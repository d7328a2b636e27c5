#include "ide/help/pod_document.h"

#include <algorithm>
#include <array>
#include <functional>
#include <queue>
#include <utility>
#include <string_view>

std::string TPodDocument::PlainText() const {
  std::string text;
  for (const TPodRun& run : Runs) text += run.Text;
  return text;
}

namespace {
constexpr std::string_view kCodeLetters = "BISCLF";  // in the order the codes are taken

// The characters of a line with some taken out: a linked list over their places, so that a
// removal costs the same wherever it falls, and for each place a link towards the first ">"
// at or after it, which removals lengthen and lookups shorten.
class TCodeStripper {
 public:
  explicit TCodeStripper(const std::string& line)
      : line_(line), n_(static_cast<int32_t>(line.size())), next_(n_ + 1), prev_(n_ + 1), close_(n_ + 1) {
    // Place n_ stands both before the first character and after the last.
    for (int32_t i = 0; i <= n_; ++i) {
      next_[i] = i < n_ ? i + 1 : 0;
      prev_[i] = i > 0 ? i - 1 : n_;
      close_[i] = i < n_ && line_[i] != '>' ? i + 1 : i;
    }
    for (int32_t i = 0; i < n_; ++i) NoteCode(i);
  }

  std::string Result() {
    for (int32_t at = TakeCode(); at >= 0; at = TakeCode()) {
      const int32_t open = next_[at];
      Remove(at, open);
      const int32_t close = FirstClose(open);
      if (close < n_) {
        Remove(close, close);
        close_[close] = close + 1;
      }
    }
    std::string out;
    for (int32_t i = next_[n_]; i != n_; i = next_[i]) out += line_[i];
    return out;
  }

 private:
  // The place of the first code of the first letter that has one; -1 when none is left.
  int32_t TakeCode() {
    for (auto& codes : codes_) {
      if (codes.empty()) continue;
      const int32_t at = codes.top();
      codes.pop();
      return at;
    }
    return -1;
  }

  // A letter of a code followed by "<" at I is one more code of that letter.
  void NoteCode(int32_t i) {
    if (i == n_) return;
    const size_t letter = kCodeLetters.find(line_[i]);
    const int32_t after = next_[i];
    if (letter != std::string_view::npos && after != n_ && line_[after] == '<') codes_[letter].push(i);
  }

  // Takes out the places FIRST to LAST, which stand side by side; the characters around them
  // now meet and may make a code. Nothing else can change: a code's letter and "<" go only
  // with that code.
  void Remove(int32_t first, int32_t last) {
    const int32_t before = prev_[first], after = next_[last];
    next_[before] = after;
    prev_[after] = before;
    NoteCode(before);
  }

  // The first ">" still in the line after place I; n_ when none.
  int32_t FirstClose(int32_t i) {
    int32_t root = close_[i];
    while (close_[root] != root) root = close_[root];
    while (close_[i] != root) i = std::exchange(close_[i], root);
    return root;
  }

  const std::string& line_;
  const int32_t n_;
  std::vector<int32_t> next_, prev_, close_;
  // The places of the codes of each letter that stand in the line: the first is taken first.
  std::array<std::priority_queue<int32_t, std::vector<int32_t>, std::greater<>>, kCodeLetters.size()> codes_;
};
}  // namespace

std::string StripPodCodes(std::string line) {
  // Most lines hold no code at all.
  if (line.find('<') == std::string::npos) return line;
  return TCodeStripper(line).Result();
}

TPodDocument PodFromLines(const std::vector<std::string>& lines) {
  TPodDocument doc;
  int32_t position = 0;
  bool inPod = false;
  for (const std::string& source : lines) {
    if (source.rfind("=head", 0) == 0) inPod = true;
    if (source.find("=cut") != std::string::npos) inPod = false;
    if (!inPod) continue;
    std::string line = StripPodCodes(source);
    TPodRun run;
    auto drop = [&line](size_t n) { line.erase(0, std::min(n, line.size())); };
    if (line.find("=head1") != std::string::npos) {
      drop(7);
      run.Size = 12;
      run.Bold = true;
      doc.Contents.push_back({line, position});
    } else if (line.find("=head2") != std::string::npos) {
      drop(7);
      run.Size = 10;
      run.Bold = true;
      doc.Contents.push_back({"    " + line, position});
    } else if (line.find("=item") != std::string::npos) {
      drop(6);
      run.Bold = true;
    }
    if (!line.empty() && line.front() == '=') continue;
    const char* end = line.size() <= 2                                            ? "\n\n"
                      : line.size() < 45 || line.front() == ' ' || line.front() == '\t' ? "\n"
                                                                                         : " ";
    run.Text = std::move(line);
    run.Text += end;
    position += static_cast<int32_t>(run.Text.size());
    doc.Runs.push_back(std::move(run));
  }
  doc.HasPod = !doc.Runs.empty();
  if (!doc.HasPod) doc.Runs.push_back({kNoPodText, 8, false});
  return doc;
}
