/*
 * Keeps one record per open script tab, packed so that the open tabs sit on sheets 0 to count-1.
 * Adding takes the next sheet and that sheet's editor. Closing moves each later record down one
 * sheet, carrying its editor and caption, and parks the closed editor on the freed last sheet.
 * activeDocument, mainScriptDocument and ActiveEditor are updated alongside each change.
 */
#include "ide/state/document_table.h"

#include <stdexcept>

#include "platform/paths.h"

const char* const STenFilesOpen =
    "You can only have ten files open in the editor. You must close a file before you can open "
    "another one.";

TDocumentTable::TDocumentTable(const std::array<ITabSheet*, kMaxDocuments>& sheets) : sheets_(sheets) {
  for (ITabSheet* s : sheets_)
    if (!s) throw std::invalid_argument("TDocumentTable needs all ten script sheets");
  // Tab i is visible exactly when i < DocumentCount().
  for (int i = 1; i < kMaxDocuments; ++i) Sheet(i)->SetTabVisible(false);
  // Count is 0 here, so this call cannot refuse, and it leaves count 1 with tab 0 active.
  PlaceNewRecord();
  mainScriptDocument = 0;
}

editor_rec* TDocumentTable::Record(int index) const {
  if (index < 0 || index >= count_) return nullptr;
  // Tab index maps to slot index+1, so slot 0 is never touched.
  return slots_[static_cast<size_t>(index) + 1].get();
}

ITabSheet* TDocumentTable::Sheet(int index) const {
  if (index < 0 || index >= kMaxDocuments) return nullptr;
  return sheets_[static_cast<size_t>(index)];
}

editor_rec* TDocumentTable::PlaceNewRecord(std::string* refusal) {
  if (count_ >= kMaxDocuments) {
    if (refusal) *refusal = STenFilesOpen;
    return nullptr;
  }
  int index = count_;
  auto& slot = slots_[static_cast<size_t>(index) + 1];
  slot = std::make_unique<editor_rec>();
  ++count_;
  activeDocument = index;
  ITabSheet* sheet = Sheet(index);
  slot->tab = sheet;
  slot->editor = sheet->Editor();
  ActiveEditor = slot->editor;
  sheet->SetTabVisible(true);
  return slot.get();
}

bool TDocumentTable::RemoveRecord(int t) {
  const int n = count_;
  if (n <= 1 || t < 0 || t >= n) return false;
  std::unique_ptr<editor_rec> closing = std::move(slots_[static_cast<size_t>(t) + 1]);

  ITabSheet* last = Sheet(n - 1);
  // The closed editor is parked on the sheet that becomes hidden, so the editors are only
  // rearranged among the sheets and none is left without one.
  last->PlaceEditor(closing->editor);
  // With the main script at 3, closing tab 1 moves it to 2; closing tab 3 itself leaves -1 for the
  // caller to resolve.
  if (t == mainScriptDocument) mainScriptDocument = -1;
  else if (t < mainScriptDocument) --mainScriptDocument;
  last->SetTabVisible(false);

  // For n=4 and t=1, the records of tabs 2 and 3 move to tabs 1 and 2, and each record's editor
  // and caption follow it onto sheets 1 and 2.
  for (int j = t; j <= n - 2; ++j) {
    std::unique_ptr<editor_rec>& to = slots_[static_cast<size_t>(j) + 1];
    to = std::move(slots_[static_cast<size_t>(j) + 2]);
    ITabSheet* oldSheet = to->tab;
    ITabSheet* newSheet = Sheet(j);
    to->tab = newSheet;
    newSheet->PlaceEditor(to->editor);
    newSheet->SetCaption(oldSheet->Caption());
  }

  closing.reset();
  count_ = n - 1;
  // Closing tab 0 keeps tab 0 active, which now holds the record that was tab 1.
  activeDocument = t > 0 ? t - 1 : 0;
  ActiveEditor = Record(activeDocument)->editor;
  return true;
}

int TDocumentTable::FindOpenTab(const std::string& path) const {
  for (int i = 0; i < count_; ++i)
    if (!Record(i)->path.empty() && SameFileName(Record(i)->path, path)) return i;
  return -1;
}

int TDocumentTable::FindCaption(const std::string& name) const {
  for (int i = 0; i < count_; ++i)
    if (SameText(Sheet(i)->Caption(), name)) return i;
  return -1;
}

int TDocumentTable::FirstScriptDocument() const {
  for (int i = 0; i < count_; ++i)
    if (Record(i)->isScript == 1) return i;
  // When no record has isScript equal to 1, tab 0 is answered, not -1.
  return 0;
}

std::string TDocumentTable::UntitledCaption(int forIndex) const {
  std::string name = "Untitled";
  // With tabs captioned "Untitled" and "untitled1", the loop tries "Untitled", then "Untitled1",
  // and returns "Untitled2"; it ends because at most ten captions can be taken.
  for (int n = 1;; ++n) {
    bool taken = false;
    for (int i = 0; i < count_ && !taken; ++i)
      taken = i != forIndex && SameText(Sheet(i)->Caption(), name);
    if (!taken) return name;
    name = "Untitled" + std::to_string(n);
  }
}
