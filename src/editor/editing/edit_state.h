#pragma once
// The document and the selection as the model (edit_model.h) keeps them in its private
// base: the document shown, anchor and caret with the caret's column, the change reasons
// DoChange reports, the open undo record and the scratch buffers of the mutation core and
// of word wrap.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/document/ed_stream.h"
#include "editor/document/line_tracks.h"
#include "editor/document/text_store.h"
#include "editor/editing/text_search.h"

class TStream;

struct TEditState {
  TTextStore* FStore = nullptr;  // the document shown
  TChRange FSelection;           // anchor and caret
  // The caret: in virtual space beyond the end of its row; its column and the column a
  // vertical move keeps to.
  bool FBeyondEOL = false;
  int32_t FCaretColumn = 0;
  int32_t FTrackColumn = 0;
  bool FVerticalMove = false;
  bool FInsertMode = true;  // insert (true) or overwrite
  uint32_t FChangeReasons = 0;  // smrc* bits DoChange reports
  bool FDestroying = false;
  bool FLoading = false;  // every insertion is appended and nothing is recorded for undo
  bool FUndoRecording = true;
  bool FUndoRunning = false;
  // The open replacement record of the undo log.
  struct TUndoRecord {
    int32_t Operation = 0;
    TChRange Before;
    std::optional<std::string> Removed;
    std::optional<std::string> Inserted;
    std::unique_ptr<TStream> Stream;
  };
  std::unique_ptr<TUndoRecord> FUndoRecord;
  std::unique_ptr<char[]> FInsertBuffer;    // normalised chunks
  std::string FBuildBuffer;                 // a segment's text being rebuilt
  std::vector<TLine*> FNewPieces;           // the segments cut from it, before they are linked
  std::string FWrapBuffer;                  // a logical line being re-formatted
  std::basic_string<uint8_t> FWrapFormats;  // and its highlight bytes
  std::vector<int32_t> FWrapEnds;           // its new row ends
  std::vector<TLine*> FWrapRows;            // its old rows
  TLineTrackManager FTrackManager;
  std::unique_ptr<TEdStream> FSearchStream;  // made by the first search, then kept
  TSkipTable FSkipTable;                     // the last search's skip tables
};
