/*
 * Keeps named bookmarks in a vector sorted by index, and finds names by a linear, case-blind
 * search. Adding and Removing shift the indexes after edits. A bookmark an edit or ClearAll drops
 * is reported through OnFree only once the list is consistent. The stream form is written in name
 * order and read back through AddBookmark, which sorts the records by index again.
 */
#include "editor/document/named_bookmarks.h"

#include <algorithm>

#include "base/stream_primitives.h"

namespace {
// Names compare as a sorted name list of the class library does: without regard to case.
int CompareNames(std::string_view a, std::string_view b) {
  // Bytes are lowered and compared as unsigned values; when one name is a prefix of the other, the
  // shorter sorts first ("ab" before "AbC").
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(lower(a[i])), y = static_cast<unsigned char>(lower(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Bytes a stored bookmark takes at least: a length byte and its index.
constexpr int64_t kMinStoredBookmark = 1 + 4;
}  // namespace

void TCustomBookmarks::AddBookmark(std::string_view name, int32_t index) {
  // Deleting first lets a name that differs only in case replace the old record.
  DeleteBookmark(name);
  // upper_bound puts the new record after any of equal index: with indexes 5, 5, 9, a new 5 goes
  // between the second 5 and the 9.
  auto at = std::upper_bound(records_.begin(), records_.end(), index,
                             [](int32_t i, const TCustBookmark& r) { return i < r.Index; });
  records_.insert(at, TCustBookmark{std::string(name), index});
}

void TCustomBookmarks::DeleteBookmark(std::string_view name) {
  auto it = std::find_if(records_.begin(), records_.end(),
                         [&](const TCustBookmark& r) { return CompareNames(r.Name, name) == 0; });
  if (it != records_.end()) records_.erase(it);
}

void TCustomBookmarks::DeleteBookmarkRange(int32_t from, int32_t to) {
  // Either order of bounds works, and both ends are included.
  if (from > to) std::swap(from, to);
  std::erase_if(records_, [&](const TCustBookmark& r) { return r.Index >= from && r.Index <= to; });
}

int32_t TCustomBookmarks::SeekBookmarkByName(std::string_view name) const {
  for (const TCustBookmark& r : records_)
    if (CompareNames(r.Name, name) == 0) return r.Index;
  return -1;
}

const TCustBookmark* TCustomBookmarks::SeekBMOffset(int32_t index) const {
  if (records_.empty()) return nullptr;
  auto it = std::lower_bound(records_.begin(), records_.end(), index,
                             [](const TCustBookmark& r, int32_t i) { return r.Index < i; });
  // With indexes 3 and 8, index 5 finds 8, and index 10 runs past the end and so answers the last
  // record, 8.
  return it == records_.end() ? &records_.back() : &*it;
}

void TCustomBookmarks::Adding(int32_t count, int32_t position) {
  // The walk starts at the back and stops at the first record before POSITION, which the index
  // order allows. A bookmark exactly at POSITION moves: inserting 2 at 4 takes it to 6.
  for (auto it = records_.rbegin(); it != records_.rend() && it->Index >= position; ++it) it->Index += count;
}

void TCustomBookmarks::Removing(int32_t count, int32_t position) {
  if (count <= 0) return;
  std::vector<std::string> freed;
  std::erase_if(records_, [&](const TCustBookmark& r) {
    // With position 10 and count 3, indexes 10 to 12 go and 13 becomes 10.
    bool inside = r.Index >= position && r.Index < position + count;
    if (inside) freed.push_back(r.Name);
    return inside;
  });
  for (TCustBookmark& r : records_)
    if (r.Index >= position + count) r.Index -= count;
  // The list is consistent before anyone hears of it.
  for (const std::string& name : freed)
    if (OnFree) OnFree(this, name);
}

void TCustomBookmarks::FreeBM(size_t from) {
  // The tail is copied before it is cut, so the callbacks still have the names.
  std::vector<TCustBookmark> freed(records_.begin() + static_cast<std::ptrdiff_t>(from), records_.end());
  records_.resize(from);
  for (const TCustBookmark& r : freed)
    if (OnFree) OnFree(this, r.Name);
}

void TCustomBookmarks::ClearAll() { FreeBM(0); }

std::vector<TBookmarkName> TCustomBookmarks::RetrieveBookmarks() const {
  std::vector<TBookmarkName> names;
  names.reserve(records_.size());
  for (const TCustBookmark& r : records_) names.emplace_back(r.Name, r.Index);
  std::stable_sort(names.begin(), names.end(),
                   [](const TBookmarkName& a, const TBookmarkName& b) { return CompareNames(a.first, b.first) < 0; });
  return names;
}

void TCustomBookmarks::SaveToStream(TStream& stream) const {
  std::vector<TBookmarkName> names = RetrieveBookmarks();
  SWriteLongint(stream, static_cast<int32_t>(names.size()));
  for (const auto& [name, index] : names) {
    SWriteShortString(stream, name);
    SWriteLongint(stream, index);
  }
}

void TCustomBookmarks::LoadFromStream(TStream& stream) {
  int32_t count = SReadLongint(stream);
  // Each stored bookmark takes at least 5 bytes, so 20 bytes left allow at most 4; a larger count
  // is rejected before reserve uses it.
  if (count < 0 || count > stream.Remaining() / kMinStoredBookmark) throw EReadError(SReadError);
  std::vector<TBookmarkName> read;
  read.reserve(static_cast<size_t>(count));
  // Everything is read before anything is added, so a read that throws partway adds nothing.
  for (int32_t i = 0; i < count; ++i) {
    std::string name = SReadShortString(stream);
    int32_t index = SReadLongint(stream);
    read.emplace_back(std::move(name), index);
  }
  for (const auto& [name, index] : read) AddBookmark(name, index);
}
