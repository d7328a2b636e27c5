#pragma once
// The Lines property of an editor control: the text as a list of rows (segments), read and
// changed through the control's own messages, so every change is one ordinary edit.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TCustomVizodiVidu;
class TStream;

class TVizodiViduStrings {
 public:
  explicit TVizodiViduStrings(TCustomVizodiVidu* control) : control_(control) {}

  // The number of rows; 0 for an empty text.
  int32_t GetCount() const;
  // Row I without its line break.
  std::string Get(int32_t i) const;
  // Replaces the text of row I (a row past the last changes nothing).
  void Put(int32_t i, std::string_view text);
  // Inserts TEXT as a row before row I; at or past the last row it goes at the end.
  void Insert(int32_t i, std::string_view text);
  // Appends TEXT as a row of its own (after a line break when the text lacks a final one).
  void Add(std::string_view text);
  void Delete(int32_t i);
  void Clear();
  // While updating, the control neither repaints nor notifies; nested calls count.
  void BeginUpdate();
  void EndUpdate();
  // The whole text with CR LF line ends, and its replacement (any line ends).
  std::string GetTextStr() const;
  void SetTextStr(std::string_view text);
  // Replaces the whole text with STRINGS, one row each.
  void Assign(const std::vector<std::string>& strings);
  void AddStrings(const std::vector<std::string>& strings);
  void LoadFromStream(TStream& stream);

 private:
  void Replace(int32_t start, int32_t end, std::string_view text);

  TCustomVizodiVidu* control_;
  int32_t updateCount_ = 0;
};
