/*
 * Makes each per-state table on first request and records its state; after a compilation it fills
 * empty default sets and recomputes NoStateTables.
 */
#include "highlighter/lexer_tables.h"

TParserTables::TParserTables() : Keywords(std::make_unique<TSyntaxKeywords>()) {}

TStateTable& TParserTables::StateTable(uint8_t state) {
  if (!StateTables[state]) {
    StateTables[state] = std::make_unique<TStateTable>();
    StatesWithTables.Include(state);
    NoStateTables = false;
  }
  return *StateTables[state];
}

void TParserTables::Complete() {
  for (TStateSet& set : DefaultStateSets)
    if (set.IsEmpty()) set = DefaultSet;
  NoStateTables = StatesWithTables.IsEmpty();
}
