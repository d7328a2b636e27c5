#pragma once
// What a document tells the editors that show it. The editor control implements it, so the
// document reaches its editors without knowing the control class.
#include <cstdint>
#include <string>

class TObject;
class TLineTrack;
class TSM_BreakpointData;
class TSM_Breakpoints;

class TTextStoreListener {
 public:
  // The breakpoint marks changed how rows look: the editor repaints.
  virtual void StoreMarksRepaint() = 0;
  // Rows as the editor counts them (its line messages): the row of character INDEX, and the
  // character index at which ROW starts.
  virtual int32_t StoreRowOfChar(int32_t index) = 0;
  virtual int32_t StoreRowStart(int32_t row) = 0;
  // The reports of the document's marks, which go to one editor at a time.
  virtual void StoreBreakpointFree(TSM_Breakpoints* sender, TSM_BreakpointData* data) = 0;
  virtual void StoreBreakpointChange(TSM_Breakpoints* sender, TSM_BreakpointData* data) = 0;
  virtual void StoreBookmarkFree(TObject* sender, const std::string& name) = 0;
  virtual void StoreMarkFree(int32_t mark) = 0;
  virtual void StoreMarkChange(int32_t mark) = 0;
  virtual void StoreTrackFree(TLineTrack* sender, int32_t id) = 0;

 protected:
  ~TTextStoreListener() = default;
};
