#pragma once
// Breakpoint and execution-point marks of a document: rows marked by the character index
// at which they start, following that index through edits, and the glyph and colours the
// painter gives a marked row.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/sm_base.h"
#include "editor/document/text_store.h"
#include "editor/document/text_store_listener.h"

class TSM_Breakpoints;

class TSM_BreakpointData : public TObject {
 public:
  using TNotify = std::function<void(TSM_BreakpointData* sender, TSM_BreakpointData* data)>;

  TSM_BreakpointData(int32_t line, bool enabled, std::string userText, int32_t userInt)
      : Line(line), UserIntData(userInt), UserTextData(std::move(userText)), enabled_(enabled) {}
  ~TSM_BreakpointData() override;
  const char* ClassName() const override { return "TSM_BreakpointData"; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // The row of CharOffset as the owner's editor sees it; 0 without owner or editor.
  int32_t CurrentLine() const;

  int32_t CharOffset = 0;
  int32_t Line;  // the row given at creation
  int32_t UserIntData;
  std::string UserTextData;
  TSM_Breakpoints* Owner = nullptr;
  TNotify OnFree;
  TNotify OnStateChange;

 private:
  bool enabled_;
};

enum TSM_BreakpointChangeReason : uint8_t { bpci_ENABLE = 1, bpci_CREATE = 2 };

class TSM_Breakpoints : public TSM_Base {
 public:
  using TItemEvent = std::function<void(TSM_Breakpoints* sender, TSM_BreakpointData* data)>;

  explicit TSM_Breakpoints(TTextStoreListener* editControl) : EditControl(editControl) {}
  ~TSM_Breakpoints() override;
  const char* ClassName() const override { return "TSM_Breakpoints"; }

  // Takes DATA into the list (replacing a breakpoint on the same row) at the start of
  // its row.
  void AddBreakpoint(TSM_BreakpointData* data);
  TSM_BreakpointData* EnableBreakpointAtLine(int32_t row);
  void DisableBreakpointAtLine(int32_t row);
  void RemoveBreakpointAtLine(int32_t row);
  bool BreakpointExistsAtLine(int32_t row, TSM_BreakpointData*& data);
  TSM_BreakpointData* LocateBPAtCharOffset(int32_t index);
  virtual bool PrepareLineDraw(int32_t index, int32_t& glyph, int32_t& lineColor, int32_t& textColor);
  // Follows a text change: EXTENT > 0 characters inserted at START, < 0 deleted there.
  virtual void TextChanged(int32_t start, int32_t extent, TDeletedRows rows);
  virtual void DoBreakpointChange(TSM_BreakpointData* data);

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  TSM_BreakpointData* Item(int32_t i) const { return items_[i]; }

  void SetDisabledBreakpointGlyphIndex(int32_t v) { SetAndRepaint(DisabledBreakpointGlyphIndex, v); }
  void SetEnabledBreakpointGlyphIndex(int32_t v) { SetAndRepaint(EnabledBreakpointGlyphIndex, v); }
  void SetBreakpointDisabledTextColor(int32_t v) { SetAndRepaint(BreakpointDisabledTextColor, v); }
  void SetBreakpointDisabledLineColor(int32_t v) { SetAndRepaint(BreakpointDisabledLineColor, v); }
  void SetBreakpointEnabledTextColor(int32_t v) { SetAndRepaint(BreakpointEnabledTextColor, v); }
  void SetBreakpointEnabledLineColor(int32_t v) { SetAndRepaint(BreakpointEnabledLineColor, v); }

  int32_t DisabledBreakpointGlyphIndex = 12;
  int32_t EnabledBreakpointGlyphIndex = 11;
  int32_t BreakpointDisabledTextColor = 0xFFFF;
  int32_t BreakpointDisabledLineColor = 0x8000;
  int32_t BreakpointEnabledTextColor = 0xFFFFFF;
  int32_t BreakpointEnabledLineColor = 255;
  // The editor that converts rows and indexes and is repainted (the document's ReportTo).
  TTextStoreListener* EditControl;
  TItemEvent OnItemChange;
  TItemEvent OnItemFree;
  uint8_t ChangeReasons = 0;  // bpci_ bits

 protected:
  void SetAndRepaint(int32_t& field, int32_t value);
  void Repaint();
  int32_t LineIndex(int32_t row) const;
  // Where a row start at OFFSET goes after an insertion.
  int32_t FollowInsertion(int32_t offset, int32_t start, int32_t extent) const;
  // Where a row start at OFFSET goes after a deletion; false when its row went with it.
  static bool FollowDeletion(int32_t& offset, int32_t start, int32_t extent, const TDeletedRows& rows);

 private:
  void ItemFreed(TSM_BreakpointData* data);
  void Sort();

  std::vector<TSM_BreakpointData*> items_;
  bool sortNeeded_ = false;
};

// The execution-point mark: one mark of its own, switched on and off.
class TSM_CodeBreak : public TSM_Breakpoints {
 public:
  explicit TSM_CodeBreak(TTextStoreListener* editControl)
      : TSM_Breakpoints(editControl), mark_(0, false, std::string(), 0) {}
  const char* ClassName() const override { return "TSM_CodeBreak"; }

  void MoveCodeBreakLineTo(int32_t row);
  void ClearLastCodeBreakLine();
  bool Enabled() const { return mark_.Enabled(); }
  void SetEnabled(bool value);
  int32_t LineNumber() const;
  int32_t CharOffset() const { return mark_.CharOffset; }
  bool PrepareLineDraw(int32_t index, int32_t& glyph, int32_t& lineColor, int32_t& textColor) override;
  void TextChanged(int32_t start, int32_t extent, TDeletedRows rows) override;

  void SetCodeBreakGlyphIndex(int32_t v) { SetAndRepaint(CodeBreakGlyphIndex, v); }
  void SetCodeBreakTextColor(int32_t v) { SetAndRepaint(CodeBreakTextColor, v); }
  void SetCodeBreakLineColor(int32_t v) { SetAndRepaint(CodeBreakLineColor, v); }

  int32_t CodeBreakGlyphIndex = 12;
  int32_t CodeBreakTextColor = 0xFFFFFF;
  int32_t CodeBreakLineColor = 0x800000;

 private:
  TSM_BreakpointData mark_;
};
