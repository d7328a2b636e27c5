#pragma once
// The table of script records: one editor_rec per open script tab, tabs 0 to 9 in slots
// 1 to 10 (slot 0 is never used), with the document count, the active document, the main
// script document and the active editor. The open tabs always fill the first sheets.
#include <array>
#include <memory>
#include <string>

#include "ide/state/editor_rec.h"
#include "ide/state/script_editor.h"

inline constexpr int kMaxDocuments = 10;

// The refusal of every command that would open an eleventh tab.
extern const char* const STenFilesOpen;

class TDocumentTable {
 public:
  // SHEETS are the ten script sheets, tab 0 first. Creates the record of tab 0 on sheet 0
  // with that sheet's editor: document count 1, active and main script document 0.
  explicit TDocumentTable(const std::array<ITabSheet*, kMaxDocuments>& sheets);
  TDocumentTable(const TDocumentTable&) = delete;
  TDocumentTable& operator=(const TDocumentTable&) = delete;

  int DocumentCount() const { return count_; }
  // The record of script tab INDEX (0-based); nullptr when that tab is not open.
  editor_rec* Record(int index) const;
  editor_rec* ActiveRecord() const { return Record(activeDocument); }
  ITabSheet* Sheet(int index) const;

  // Places a new record at index DocumentCount() on its sheet, with that sheet's editor,
  // shows the sheet's tab and makes it the active document and ActiveEditor. The caller
  // sets the caption. With ten tabs open: nullptr, REFUSAL := STenFilesOpen, nothing changes.
  editor_rec* PlaceNewRecord(std::string* refusal = nullptr);

  // Closes tab T: its editor moves onto the last open sheet, whose tab is hidden; every later
  // record moves down one tab onto the sheet of its new index, taking its editor and its
  // caption along and dropping its run copy (run copies carry the tab number). The active
  // document becomes T-1 (0 when T is 0). The main script document goes down by one when it
  // was after T, and becomes -1 when it was T: the caller then chooses the new main script.
  // Refused (false, nothing changes) for the only open tab, which is reset instead.
  bool RemoveRecord(int t);

  // The open tab of the file PATH (compared as files are), else -1.
  int FindOpenTab(const std::string& path) const;
  // The first open tab whose caption is NAME without regard to case, else -1.
  int FindCaption(const std::string& name) const;

  // The first open tab whose record may be the main script, else 0.
  int FirstScriptDocument() const;

  // "Untitled", else "Untitled1", "Untitled2", ...: the first that no open tab other than
  // FORINDEX carries (compared without case).
  std::string UntitledCaption(int forIndex) const;

  int activeDocument = 0;      // 0-based index of the tab whose editor is ActiveEditor
  int mainScriptDocument = 0;  // 0-based index of the main script's tab
  IScriptEditor* ActiveEditor = nullptr;

 private:
  std::array<ITabSheet*, kMaxDocuments> sheets_;
  std::array<std::unique_ptr<editor_rec>, kMaxDocuments + 1> slots_;  // slot i+1: tab i
  int count_ = 0;
};
