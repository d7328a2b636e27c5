#pragma once
// The named bookmarks of a document: each name with the character index it marks. The
// indexes follow the text through edits; names are unique without regard to case.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/exceptions.h"

class TStream;

struct TCustBookmark {
  std::string Name;
  int32_t Index = 0;
};

// A name and its index, as the name list hands them out.
using TBookmarkName = std::pair<std::string, int32_t>;

class TCustomBookmarks : public TObject {
 public:
  using TFreeCallback = std::function<void(TObject* sender, const std::string& name)>;

  const char* ClassName() const override { return "TCustomBookmarks"; }

  // Fired with the name of each bookmark that an edit or ClearAll frees.
  TFreeCallback OnFree;

  // Replaces a bookmark of that name; inserts the record in index order.
  void AddBookmark(std::string_view name, int32_t index);
  // Removes the bookmark that carries NAME (nothing when there is none).
  void DeleteBookmark(std::string_view name);
  // Removes every bookmark whose index lies between the two values (both included).
  void DeleteBookmarkRange(int32_t from, int32_t to);
  // The index of NAME, or -1.
  int32_t SeekBookmarkByName(std::string_view name) const;
  // The first bookmark at or after INDEX, else the last one; null when there is none.
  const TCustBookmark* SeekBMOffset(int32_t index) const;
  // COUNT characters were inserted at POSITION: bookmarks at or after it move on.
  void Adding(int32_t count, int32_t position);
  // POSITION .. POSITION + COUNT - 1 were deleted: bookmarks inside go (each reported to
  // OnFree), those after move back.
  void Removing(int32_t count, int32_t position);
  // Removes every bookmark, reporting each, in index order.
  void ClearAll();
  // The names in name order, each with its index.
  std::vector<TBookmarkName> RetrieveBookmarks() const;
  int32_t Count() const { return static_cast<int32_t>(records_.size()); }
  // The records in index order.
  const std::vector<TCustBookmark>& Records() const { return records_; }

  // Stream form: a 32-bit count, then per bookmark in name order its name as a short string
  // and its 32-bit index.
  void SaveToStream(TStream& stream) const;
  // Reads a stream form and adds its bookmarks; a damaged stream raises EReadError and
  // adds none.
  void LoadFromStream(TStream& stream);

 private:
  // Reports and frees the records from FROM to the end of the list.
  void FreeBM(size_t from);

  std::vector<TCustBookmark> records_;  // by index; equal indexes in the order they came
};
