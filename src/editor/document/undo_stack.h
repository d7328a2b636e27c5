#pragma once
// The undo log of a document: groups of items bracketed by markers, kept on a TStack.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/stack.h"

class TMemoryStream;

// TUndoItem::Type
enum : int32_t { uiRange = 0, uiText = 1, uiStream = 4, uiMarker = 5 };
// TUndoItem::Extra of a marker
enum : int32_t { umOperation = 0, umTransBegin = 2, umTransEnd = 3 };
// Operation numbers (markers with Extra umOperation) and the DoUndoNotify codes.
enum : int32_t {
  uoReplace = 1,
  uoTransBegin = 2,
  uoTransEnd = 3,
  uoImport = 4,
  uoRecordOn = 6,
  uoRecordOff = 7,
  uoEmpty = 8,
  uoRemoved = 9,
  uoIndented = 10,
};
// Transaction tags (13 and above).
enum : int32_t {
  utDrop = 13,
  utTyping = 14,
  utDelete = 15,
  utPaste = 16,
  utCut = 17,
  utTemplate = 18,
  utIndent = 19,
  utUndent = 20,
  utDeletePrevWord = 21,
  utDeleteNextWord = 22,
  utReserved = 23,
  utReplaceSel = 24,
  utRewriteLines = 25,
};

// One item of the log. Kept small: a typed character records twelve of them.
struct TUndoItem {
  int32_t Extra = 0;
  int32_t Type = uiMarker;
  int32_t Data = 0;   // range: anchor; marker: operation or tag
  int32_t Data2 = 0;  // range: caret
  std::unique_ptr<char[]> TextData;       // text items: the characters, or null for no text
  std::unique_ptr<TMemoryStream> Stream;  // stream items
  int32_t TextLen = 0;

  void SetText(const std::optional<std::string>& text);
  bool HasText() const { return TextData != nullptr; }
  std::string_view Text() const { return {TextData.get(), static_cast<size_t>(TextLen)}; }
};

class TUndoStack : public TStack {
 public:
  TUndoStack();
  ~TUndoStack() override;
  const char* ClassName() const override { return "TUndoStack"; }

  static void ClearUpProc(void* item);
  // A new step discards the undone ones above the cursor; the saved state goes with them.
  void Push(void* item, int32_t size = 0) override;
  // The text differs from the one last loaded or saved: the cursor is not where it was then.
  bool GetModified() const { return Count() != SavedCount; }
  // The text as it stands is the saved one; the steps before and after it stay, so Undo goes
  // back past a save.
  void MarkSaved() { SavedCount = Count(); }

  // The undo depth at which the text is the saved one; kSavedLost once no undo or redo can
  // reach that text again.
  static constexpr int32_t kSavedLost = -1;
  int32_t SavedCount = 0;

  int32_t TransactionTag = 0;
  bool TransactionOpen = false;
};
