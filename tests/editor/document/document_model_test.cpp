// Random edits against a plain string model: the document must hold exactly the model's
// text after every change, keep its invariants, and undo and redo back to both ends.
#include "editor/document_model.h"

TEST(DocumentModel, TenThousandRandomEditsThenUndoAndRedoEverything) {
  TModelRun run(20261214);
  run.Run(10000);
}

TEST(DocumentModel, OtherSeeds) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    TModelRun run(seed);
    run.Run(1500);
  }
}
