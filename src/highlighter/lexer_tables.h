#pragma once
// The compiled tables of a highlighter in memory: what the run-time lexer walks, what the
// stored "Parser" property holds and what the script compiler builds.
//
// How the lexer uses them for each token (ParseStream, or ParseTokens for several):
//   1. the keyword trie (Keywords) gives a token code for the longest acceptable word;
//   2. when that code has a handler (Handlers[code]), the handler extends the keyword:
//      a body step repeated until its end sequence matches;
//   3. without a keyword, the token record of the current table for the first character
//      (StartTable, or StateTables[s]->Entries while state s is current) builds the token:
//      a start step, then body steps until the end sequence;
//   4. the code's state record (StateRecords[code]) says in which states the token is
//      valid and how it changes the current state set.
// Every group number in a record is a number in Keywords->Groups() (TSM_CharGroupManager),
// so equal groups share one number.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/keywords.h"
#include "base/set256.h"

// Part A: a start or body step. Either one character of a group, or a procedure.
struct TPartA {
  uint8_t EndFirst = 0;   // body: try the end before the first body step (the body may be empty)
  uint16_t Group = 0;     // plain step: the characters accepted
  uint8_t Procedure = 0;  // the step is a procedure, not a group
  uint8_t Custom = 0;     // the procedure is OnCustomParse (ProcId is its ParseID), not a built-in one
  int32_t ProcId = 0;     // built-in procedure id (0-2 character procedures, 10-20 token procedures)
  bool operator==(const TPartA&) const = default;
};

// Part B: the end sequence of a token: up to four characters, each of a group, or a procedure.
struct TPartB {
  static constexpr int kMaxEnd = 4;
  uint8_t IncludeEnd = 0;  // the matched end characters belong to the token
  uint8_t Procedure = 0;   // the end is a procedure (Custom and ProcId as in TPartA)
  uint8_t Custom = 0;
  int32_t ProcId = 0;
  uint8_t Count = 0;  // end characters, 0 to 4; 0 and no procedure: no end (it matches at once)
  std::array<uint16_t, kMaxEnd> Groups{};
  bool Defined() const { return Count > 0 || Procedure; }
  bool operator==(const TPartB&) const = default;
};

// Extends a keyword token: the body step repeated until the end matches.
struct THandlerRecord {
  TPartA Body;
  TPartB End;
  bool operator==(const THandlerRecord&) const = default;
};

// A token recognised by its first character.
struct TTokenRecord {
  TPartA Start;   // a token procedure (10-20) that reads the whole token, or (not a procedure)
                  // the first character taken as matched; EndFirst and Group carry no meaning
  TStateSet Valid;  // the record applies only while the current states meet this set
  TPartA Body;      // (when Start is not a procedure)
  TPartB End;       // (when Start is not a procedure)
  uint8_t Token = 0;
  bool operator==(const TTokenRecord&) const = default;
};

// State record flags (StackFlags).
enum : uint8_t {
  sfPushBefore = 1,  // push the current set before the change
  sfPopBefore = 2,   // pop into the current set before the change (instead of pushing)
  sfPushAfter = 4,   // push after the change
  sfPopAfter = 8,    // pop after the change (instead of pushing)
};

// What a token of one code does to the lexer's state set.
struct TStateRecord {
  TStateSet ValidIn;  // the token is accepted only while the current states meet this set
  TStateSet Enter;    // added after the token
  TStateSet Leave;    // removed after the token
  uint8_t Bounded = 0;    // the token opens a bounded region (re-lexed in the new states)
  uint8_t KeepState = 0;  // Enter and Leave are not applied
  uint8_t StackFlags = 0;
  bool operator==(const TStateRecord&) const = default;
};

// A token record for characters LOW .. HIGH. Kept and stored, never consulted by the lexer.
struct TTokenRange {
  uint16_t Low = 0;
  uint16_t High = 0;
  std::unique_ptr<TTokenRecord> Record;
};

// The table that replaces the start table while its state is the lowest current state that
// has one.
struct TStateTable {
  std::array<std::unique_ptr<TTokenRecord>, 256> Entries;
  std::vector<TTokenRange> Ranges;
};

struct TParserTables {
  TParserTables();

  // Keywords: payload data is the token code. Its group manager numbers every group of the
  // records below; its CurrentStates field is the lexer's current state set.
  std::unique_ptr<TSyntaxKeywords> Keywords;
  std::array<std::unique_ptr<THandlerRecord>, 256> Handlers;    // by token code
  std::array<std::unique_ptr<TTokenRecord>, 256> StartTable;    // by first character
  std::array<std::unique_ptr<TStateTable>, 256> StateTables;    // by state
  TStateSet StatesWithTables;                                   // states whose table exists
  bool NoStateTables = true;                                    // StatesWithTables is empty
  std::array<std::unique_ptr<TStateRecord>, 256> StateRecords;  // by token code
  // The states assumed when lexing restarts after a character of a code; empty: DefaultSet.
  std::array<TStateSet, 256> DefaultStateSets{};
  TStateSet AnchorSet = TStateSet::Of({0});   // token codes after which re-highlighting may restart
  TStateSet BoundedSet;                       // states in which re-highlighting must not stop
  TStateSet DefaultSet = TStateSet::Of({0});  // the states of a restart whose own set is empty
  uint8_t UsesCustomProcedures = 0;           // some step is an OnCustomParse procedure
  uint8_t TableCase = 0;  // case sensitivity for the settings' keyword tables; not stored

  // The per-state table of STATE, made (empty) and entered in StatesWithTables when missing.
  TStateTable& StateTable(uint8_t state);
  // After a compilation: every empty default state set becomes DefaultSet, and NoStateTables
  // says whether any state has a table.
  void Complete();
  // The group with number N of the keyword trie's manager.
  const TSM_CharGroup& Group(uint16_t n) const { return Keywords->Groups().GetCharSet(n); }
};
