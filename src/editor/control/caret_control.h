#pragma once
// The caret service: the caret's row and column, 1-based, as the IDE reads and sets them.
#include <cstdint>

#include "platform/exceptions.h"

class TCustomVizodiVidu;

class TSM_CaretControl : public TObject {
 public:
  explicit TSM_CaretControl(TCustomVizodiVidu* control) : control_(control) {}
  const char* ClassName() const override { return "TSM_CaretControl"; }

  int32_t GetOffsetColumn();
  int32_t GetVisibleColumn();
  // The caret's column as the status bar counts it: in the caret's line, not its row (word
  // wrap aside), tabs reaching their stops, a character counting one even when it is wide
  // (two cells) or several bytes.
  int32_t GetCharacterColumn();
  int32_t GetVisibleRow();
  // Puts the caret on ROW keeping its column.
  void SetVisibleRow(int32_t row);
  // Puts the caret on its row at COLUMN.
  void SetVisibleColumn(int32_t column);

 private:
  void Place(int32_t row, int32_t wantedColumn);
  TCustomVizodiVidu* control_;
};
