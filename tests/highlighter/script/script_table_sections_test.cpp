// The highlighter script compiler: the sections that build the lexer's tables.
#include <gtest/gtest.h>

#include "highlighter/script/script_compiler_messages.h"
#include "support/compile_script.h"
#include "support/lexer_table_builder.h"

namespace {

// Compiles the script and records a non-fatal failure, showing the script text, if the compiler
// reports any error. The result is still returned so that later checks run. Tests that expect an
// error call CompileScriptText directly instead.
TCompiledScript Compiled(const std::string& script) {
  TCompiledScript c = CompileScriptText(script);
  EXPECT_EQ(c.Error, "") << script;
  return c;
}

// Records hold only the uint16 index of a character group, so a test resolves the index through
// the compiled tables here before it asks which characters the group contains.
const TSM_CharGroup& GroupAt(TCompiledScript& s, uint16_t n) { return s.Tables().Group(n); }

// Counts the non-null entries of a 256-slot per-character table, which is how many first
// characters start some token. For example, the identifier procedure fills A–Z, a–z and '_', which
// is 26 + 26 + 1 = 53.
int Slots(const std::array<std::unique_ptr<TTokenRecord>, 256>& table) {
  int n = 0;
  for (const auto& r : table) n += r != nullptr;
  return n;
}

}  // namespace

// Words that share a token share one state record, and its ValidIn is the union of their state
// lists plus state 0. Here [3] and [52, 53] give {0, 3, 52, 53}, while a word with no list (token
// 14) is valid in {0} alone. Each word still keeps only its own States, so '>' has {3}. KeepState
// is 1 because no %%states entry changes token 6.
TEST(ScriptTableSections, WordsShareOneStateRecord) {
  TCompiledScript s = Compiled(
      "%%words\n"
      "  '>' '[\\x01-\\xff]' 6 [3]\n"
      "  '}' '[\\x01-\\xff]' 6 [52, 53]\n"
      "  'print' '[^0-9A-Z_a-z]' 14\n");
  const TStateRecord* r6 = s.Tables().StateRecords[6].get();
  ASSERT_NE(r6, nullptr);
  EXPECT_EQ(r6->ValidIn, TStateSet::Of({0, 3, 52, 53}));
  EXPECT_EQ(r6->KeepState, 1);
  EXPECT_EQ(s.Tables().StateRecords[14]->ValidIn, TStateSet::Of({0}));
  const auto& words = s.Tables().Keywords->Words();
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0].first, ">");
  EXPECT_EQ(words[0].second->States, TStateSet::Of({3}));
  EXPECT_EQ(words[2].second->Token, 14);
  // The follow group '[^0-9A-Z_a-z]' decides where 'print' may end: a blank may follow it, but 'x'
  // may not, so "printx" is not this keyword.
  EXPECT_TRUE(words[2].second->Follow.ContainsChar(' '));
  EXPECT_FALSE(words[2].second->Follow.ContainsChar('x'));
}

TEST(ScriptTableSections, SameWordInOtherStates) {
  // One word may stand for different tokens in states that do not meet; in states that
  // meet it is a duplicate.
  TCompiledScript s = Compiled(
      "%%words '<!--' '[\\x01-\\xff]' 12 '<!--' '[\\x01-\\xff]' 130 [10] '<!--' '[\\x01-\\xff]' 151 [2]");
  EXPECT_EQ(s.Tables().Keywords->Words().size(), 3u);
  // Both entries of 'if' are valid in state 0: the first by default, the second through [0 1].
  // Counting columns, 'if' starts at 9 and the closing ']' sits at 47, so column 48 is just past
  // the second entry's state list.
  TCompiledScript dup = CompileScriptText("%%words 'if' '[^a-z]' 14 'if' '[^a-z]' 15 [0 1]");
  EXPECT_EQ(dup.Error, "** ERROR near line 1, Column 48: Duplicate entry in %%word table");
}

// A handler line is either group-based (a body group, an optional '*', an end specifier and an
// IncludeEnd flag) or a procedure: match(n) for a custom one, or a standard name. The group
// written as '\n' in a script contains '\r', which is why the body '[^\n]' excludes it and the end
// '[\n]' includes it.
TEST(ScriptTableSections, Handlers) {
  TCompiledScript s = Compiled(
      "%%handlers\n"
      "  1 '[^\\n]' * '[\\n]' 0\n"
      "  10 '[\\x00-\\xff]' '[^0-:A-Z_a-z]' 0\n"
      "  12 '[\\x01-\\xff]' * '->' 1\n"
      "  16 match(65)\n"
      "  43 __STD_JS_LINE_COMMENT\n"
      "  44 _WEB_CHAR match(70) 1\n");
  TParserTables& t = s.Tables();
  const THandlerRecord& h1 = *t.Handlers[1];
  EXPECT_EQ(h1.Body.EndFirst, 1);
  EXPECT_FALSE(GroupAt(s, h1.Body.Group).ContainsChar('\r'));
  EXPECT_EQ(h1.End.Count, 1);
  EXPECT_EQ(h1.End.IncludeEnd, 0);
  EXPECT_TRUE(GroupAt(s, h1.End.Groups[0]).ContainsChar('\r'));
  const THandlerRecord& h12 = *t.Handlers[12];
  // The end specifier '->' has two characters, so it gives two end groups, one per character. The
  // error cases cap it at 4 characters.
  EXPECT_EQ(h12.End.Count, 2);
  EXPECT_EQ(h12.End.IncludeEnd, 1);
  EXPECT_TRUE(GroupAt(s, h12.End.Groups[1]).ContainsChar('>'));
  const THandlerRecord& h16 = *t.Handlers[16];
  // match(65) makes a custom-procedure body. It has no end, and it is what sets
  // UsesCustomProcedures in this script.
  EXPECT_EQ(h16.Body, TTableBuilder::Procedure(65, true));
  EXPECT_FALSE(h16.End.Defined());
  EXPECT_EQ(t.Handlers[43]->Body, TTableBuilder::Procedure(19));
  const THandlerRecord& h44 = *t.Handlers[44];
  EXPECT_EQ(h44.Body, TTableBuilder::Procedure(1));
  // A standard body name followed by match(70) and a trailing 1 gives a standard body (procedure
  // 1) together with a custom end procedure.
  EXPECT_EQ(h44.End, TTableBuilder::EndProcedure(70, true, true));
  EXPECT_EQ(t.UsesCustomProcedures, 1);
  EXPECT_EQ(t.StateRecords[16], nullptr);  // handlers make no state records
}

TEST(ScriptTableSections, NoCustomProcedureNoFlag) {
  // With only group-based handlers and no match(), the custom-procedure flag stays 0.
  TCompiledScript s = Compiled("%%handlers 1 '[^\\n]' * '[\\n]' 0");
  EXPECT_EQ(s.Tables().UsesCustomProcedures, 0);
}

// Tokens fill the 256-slot StartTable by their start group, or by a standard procedure's first
// characters. Entries inside "InState n ( ... )" go into a separate table for state n instead, and
// they are valid in that state alone rather than in {0}.
TEST(ScriptTableSections, Tokens) {
  TCompiledScript s = Compiled(
      "%%tokens\n"
      "  3 __STD_IDENTIFIER\n"
      "  15 '[\\x01-\\x20]' '[\\x01-\\x20]' * '[^\\x01-\\x20]' 0\n"
      "  17 '&' '[^\\n ;]' * '[\\n ;]' 0 [4]\n"
      "  InState 2 (\n"
      "    36 __STD_IDENTIFIER\n"
      "    150 ':' '[\\x00-\\xff]' * __STD_NUMBER 1\n"
      "  )\n"
      "  InState 53 ( 143 __STD_PASCALSTRING )\n");
  TParserTables& t = s.Tables();
  // 53 identifier starts, plus 32 characters from '\x01' to '\x20', plus '&', gives 86 slots.
  EXPECT_EQ(Slots(t.StartTable), 53 + 32 + 1);
  const TTokenRecord& id = *t.StartTable['q'];
  EXPECT_EQ(id.Token, 3);
  // The standard identifier start is a procedure start (Procedure 1, ProcId 10) that still carries
  // a group, and '_' is in that group.
  EXPECT_EQ(id.Start.Procedure, 1);
  EXPECT_EQ(id.Start.ProcId, 10);
  EXPECT_EQ(id.Valid, TStateSet::Of({0}));
  EXPECT_TRUE(GroupAt(s, id.Start.Group).ContainsChar('_'));
  const TTokenRecord& blank = *t.StartTable[' '];
  EXPECT_EQ(blank.Body.EndFirst, 1);
  EXPECT_EQ(blank.End.Count, 1);
  const TTokenRecord& amp = *t.StartTable['&'];
  // The list [4] adds to the default state 0, and the state record for token 17 gets the same {0,
  // 4}.
  EXPECT_EQ(amp.Valid, TStateSet::Of({0, 4}));
  EXPECT_EQ(t.StateRecords[17]->ValidIn, TStateSet::Of({0, 4}));
  // Per-state tables: entries valid in their own state only.
  EXPECT_EQ(t.StatesWithTables, TStateSet::Of({2, 53}));
  EXPECT_FALSE(t.NoStateTables);
  const TStateTable& script = *t.StateTables[2];
  // The 53 identifier starts plus ':' give 54.
  EXPECT_EQ(Slots(script.Entries), 54);
  EXPECT_EQ(script.Entries['a']->Token, 36);
  EXPECT_EQ(script.Entries['a']->Valid, TStateSet::Of({2}));
  EXPECT_EQ(t.StateRecords[36]->ValidIn, TStateSet::Of({2}));
  const TTokenRecord& colon = *script.Entries[':'];
  // A standard procedure used as the end specifier, followed by 1, becomes an end procedure (16)
  // with IncludeEnd set.
  EXPECT_EQ(colon.End, TTableBuilder::EndProcedure(16, false, true));
  EXPECT_EQ(t.StateTables[53]->Entries['\'']->Start.ProcId, 12);
}

// The identifier procedure places its record under each letter and '_' only, so digits stay empty:
// 53 slots in all.
TEST(ScriptTableSections, IdentifierProcedureFillsItsFirstCharacters) {
  TCompiledScript s = Compiled("%%tokens 3 __STD_IDENTIFIER");
  EXPECT_EQ(Slots(s.Tables().StartTable), 53);
  for (char c : std::string("AZ_az")) EXPECT_NE(s.Tables().StartTable[static_cast<uint8_t>(c)], nullptr) << c;
  EXPECT_EQ(s.Tables().StartTable['0'], nullptr);
}

TEST(ScriptTableSections, TokenCustomBodyHasNoEnd) {
  // A token whose body is match(65) is stored like a handler's custom body. It gets no end, and
  // its state list [5] is added to state 0.
  TCompiledScript s = Compiled("%%tokens 16 '/' match(65) [5] 3 __STD_IDENTIFIER");
  const TTokenRecord& slash = *s.Tables().StartTable['/'];
  EXPECT_EQ(slash.Body, TTableBuilder::Procedure(65, true));
  EXPECT_FALSE(slash.End.Defined());
  EXPECT_EQ(slash.Valid, TStateSet::Of({0, 5}));
  EXPECT_EQ(s.Tables().UsesCustomProcedures, 1);
  EXPECT_NE(s.Tables().StartTable['x'], nullptr);
}

TEST(ScriptTableSections, StartSetsMayNotOverlapInOneTable) {
  TCompiledScript s = CompileScriptText("%%tokens 3 __STD_IDENTIFIER\n 4 '[a-c]' 'x' 'y' 0");
  EXPECT_EQ(s.Error, "** ERROR near line 2, Column 21: Ambigious start set in %%token table");
  // The same character in the start table and in a per-state table is allowed.
  Compiled("%%tokens 3 __STD_IDENTIFIER InState 4 ( 60 __STD_IDENTIFIER )");
}

// A %%states entry is "token [push|pop] ( items ) [push|pop]". '+' items add states to Enter and
// '-' items add states to Leave. A repeated entry adds to the sets of the record that already
// exists. A state record made only by %%states is valid in {0}. An empty list, or an Enter emptied
// by a trailing pop, leaves KeepState at 1.
TEST(ScriptTableSections, States) {
  TCompiledScript s = Compiled(
      "%%words '<td' '[^0-9A-Z_a-z]' 61\n"
      "%%states\n"
      "  61 (+4)\n"
      "  62 (-4)\n"
      "  10 (+[2] -[0, 3])\n"
      "  70 push (+[1 2]) pop\n"
      "  71 pop (+1) push\n"
      "  72 ()\n"
      "  61 (+5)\n");
  TParserTables& t = s.Tables();
  const TStateRecord& r61 = *t.StateRecords[61];
  EXPECT_EQ(r61.ValidIn, TStateSet::Of({0}));
  EXPECT_EQ(r61.Enter, TStateSet::Of({4, 5}));  // a second entry adds to the record
  EXPECT_EQ(r61.KeepState, 0);
  const TStateRecord& r62 = *t.StateRecords[62];
  EXPECT_EQ(r62.Leave, TStateSet::Of({4}));
  EXPECT_EQ(r62.KeepState, 0);  // only "-" items: the leave set is applied
  const TStateRecord& r10 = *t.StateRecords[10];
  EXPECT_EQ(r10.Enter, TStateSet::Of({2}));
  EXPECT_EQ(r10.Leave, TStateSet::Of({0, 3}));
  const TStateRecord& r70 = *t.StateRecords[70];
  // A flag written before the list is a "before" flag and one written after it is an "after" flag,
  // so 70 gets push-before and pop-after.
  EXPECT_EQ(r70.StackFlags, sfPushBefore | sfPopAfter);
  EXPECT_TRUE(r70.Enter.IsEmpty());  // pop after the list empties both sets
  EXPECT_EQ(r70.KeepState, 1);
  EXPECT_EQ(t.StateRecords[71]->StackFlags, sfPopBefore | sfPushAfter);
  EXPECT_EQ(t.StateRecords[72]->KeepState, 1);
  EXPECT_EQ(t.StateRecords[72]->ValidIn, TStateSet::Of({0}));
}

// Items whose value is one term, or a sum in parentheses or brackets, mean one thing.
TEST(ScriptTableSections, StateItemValues) {
  // Each item's value is one term or a bracketed or parenthesised sum: (1 - 0) is 1 and [1 + 2] is
  // 3. "4 or 1" gives 5, which is 4 | 1. "+ 3 - [2] + 4" holds three items, because each bare sign
  // begins a new item.
  TCompiledScript s = Compiled("%%states 10 (+(1 - 0) -[0]) 11 (+[1 + 2] -4 or 1) 12 (+ 3 - [2] + 4) 13 (+2 -[3])");
  ASSERT_EQ(s.Error, "");
  const TParserTables& t = s.Tables();
  EXPECT_EQ(t.StateRecords[10]->Enter, TStateSet::Of({1}));
  EXPECT_EQ(t.StateRecords[10]->Leave, TStateSet::Of({0}));
  EXPECT_EQ(t.StateRecords[11]->Enter, TStateSet::Of({3}));
  EXPECT_EQ(t.StateRecords[11]->Leave, TStateSet::Of({5}));
  EXPECT_EQ(t.StateRecords[12]->Enter, TStateSet::Of({3, 4}));
  EXPECT_EQ(t.StateRecords[12]->Leave, TStateSet::Of({2}));
  EXPECT_EQ(t.StateRecords[13]->Leave, TStateSet::Of({3}));
}

TEST(ScriptTableSections, StateEntryReplacesStackFlags) {
  // The second entry for state 5 has no push, so StackFlags return to 0. Enter still accumulates
  // to {1, 2}.
  TCompiledScript s = Compiled("%%states 5 push (+1) 5 (+2)");
  EXPECT_EQ(s.Tables().StateRecords[5]->StackFlags, 0);
  EXPECT_EQ(s.Tables().StateRecords[5]->Enter, TStateSet::Of({1, 2}));
}

TEST(ScriptTableSections, Containers) {
  // %%containers entries use the same item syntax as %%states, but they set Bounded and merge into
  // an existing record without touching its stack flags. Here Enter gets {1} from %%states and {3}
  // from %%containers, which gives {1, 3}.
  TCompiledScript s = Compiled("%%states 8 push (+1) %%containers 8 (+[3] -[1]) 9 ()");
  const TStateRecord& r8 = *s.Tables().StateRecords[8];
  EXPECT_EQ(r8.Bounded, 1);
  EXPECT_EQ(r8.StackFlags, sfPushBefore);  // untouched
  EXPECT_EQ(r8.Enter, TStateSet::Of({1, 3}));
  EXPECT_EQ(r8.Leave, TStateSet::Of({1}));
  EXPECT_EQ(s.Tables().StateRecords[9]->Bounded, 1);
  EXPECT_EQ(s.Tables().StateRecords[9]->KeepState, 1);
}

TEST(ScriptTableSections, PostProcessing) {
  // No InState tables exist, so NoStateTables is set. The word 'a' has no state list, so its
  // default state set is the script's startstate [7].
  TCompiledScript s = Compiled("%%language startstate = [7]\n%%words 'a' '[\\x00-\\xff]' 3");
  EXPECT_TRUE(s.Tables().NoStateTables);
  EXPECT_EQ(s.Tables().DefaultStateSets[3], TStateSet::Of({7}));
}

// A small language compiled and used: keywords with handlers, start-table tokens, a state
// entered by one keyword and left by another, and a per-state table.
TEST(ScriptTableSections, CompiledTablesLex) {
  // Trace of the expected tokens. "print" is followed by a blank, which is in its follow group, so
  // it is keyword 14. In "printx" the 'x' is not in that group, so the identifier (3) wins. '<' is
  // keyword 5, and "5 (+3)" enters state 3, so "b" comes from the InState 3 table as token 4. '>'
  // is valid in state 3, and "6 (-3)" leaves it, so "c" is identifier 3 again. '#' starts handler
  // 1, which runs up to '\r'; with IncludeEnd 0 the '\r' is lexed on its own as 0. Blanks have no
  // entry and come out as token 0.
  TCompiledScript s = Compiled(
      "%%language case = __sensitive\n"
      "%%words\n"
      "  '#' '[\\x00-\\xff]' 1\n"
      "  'print' '[^0-9A-Z_a-z]' 14\n"
      "  '<' '[\\x01-\\xff]' 5\n"
      "  '>' '[\\x01-\\xff]' 6 [3]\n"
      "%%handlers\n"
      "  1 '[^\\n]' * '[\\n]' 0\n"
      "%%tokens\n"
      "  3 __STD_IDENTIFIER\n"
      "  5 __STD_NUMBER_OR_FP\n"
      "  InState 3 ( 4 __STD_IDENTIFIER )\n"
      "%%states\n"
      "  5 (+3)\n"
      "  6 (-3)\n");
  ASSERT_EQ(s.Error, "");
  std::vector<TLexed> expected = {{"print", 14}, {" ", 0}, {"printx", 3}, {" ", 0}, {"1.5", 5}, {" ", 0},
                                  {"<", 5},      {"b", 4}, {">", 6},      {"c", 3}, {"# x", 1}, {"\r", 0}};
  EXPECT_EQ(LexAll(*s.Parser, "print printx 1.5 <b>c# x\r"), expected);
}

// Each case compiles a bad script and compares the full message and Where ("line:column"). The
// range messages carry no "near line" prefix, yet Where still gives their position.
TEST(ScriptTableSections, Errors) {
  const std::string kNear18 = "** ERROR near line 1, Column 18: ", kNear21 = "** ERROR near line 1, Column 21: ",
                    kNear27 = "** ERROR near line 1, Column 27: ";
  struct Case {
    const char* script;
    std::string message;
    const char* where;
  } cases[] = {
      {"%%words 'a' 'bc' 3", "** ERROR near line 1, Column 13: Single character specifier expected", "1:13"},
      {"%%words 'a' '' 3", "** ERROR near line 1, Column 13: Single character specifier expected", "1:13"},
      {"%%words 'a' 'b' 256", "Range error, value outwith 0 .. 255", "1:20"},
      {"%%words 'a' 5 3", "** ERROR near line 1, Column 13: String value expected", "1:13"},
      {"%%handlers 1 'a' 'bcdef' 0", "** ERROR near line 1, Column 27: Maximum of 4 character specifier allowed", "1:27"},
      {"%%handlers 1 'a'\n1 'b'", "** ERROR near line 2, Column 6: Duplicate entry in %%handler table", "2:6"},
      {"%%handlers 16 match(65) 'x' 0", "** ERROR near line 1, Column 25: Script syntax error", "1:25"},
      {"%%handlers 16 match 65", "** ERROR near line 1, Column 21: '(' expected", "1:21"},
      {"%%handlers 16 match(65", "** ERROR near line 1, Column 23: ')' expected", "1:23"},
      {"%%tokens 3 9", "** ERROR near line 1, Column 13: Script syntax error", "1:13"},
      {"%%tokens 3 'a' 'b' 'c'", "** ERROR near line 1, Column 23: Expression expected", "1:23"},
      {"%%tokens InState 2 3 __STD_IDENTIFIER )", "** ERROR near line 1, Column 20: '(' expected", "1:20"},
      {"%%tokens InState 2 ( 3 __STD_IDENTIFIER", "** ERROR near line 1, Column 40: ')' expected", "1:40"},
      {"%%tokens InState 256 ( )", "Range error, value outwith 0 .. 255", "1:22"},
      {"%%states 5 +1", "** ERROR near line 1, Column 14: '(' expected", "1:14"},  // 5 + 1 is the code,
      {"%%states 5 (+1 3)", "** ERROR near line 1, Column 16: ')' expected", "1:16"},
      {"%%states 5 (+256)", "Range error, value outwith 0 .. 255", "1:17"},
      {"%%containers 5 (+1", "** ERROR near line 1, Column 19: ')' expected", "1:19"},
      // A sign and a term after a single state's value could subtract or start the next item:
      // refused, at the term.
      {"%%states 10 ( + 1 - 0 )", kNear21 + SStateItemTwoWays, "1:21"},
      {"%%states 11 ( + 0 - 1 )", kNear21 + SStateItemTwoWays, "1:21"},
      {"%%states 5 (-2 + 1)", kNear18 + SStateItemTwoWays, "1:18"},
      {"%%containers 5 (+1 or 2 - 1)", kNear27 + SStateItemTwoWays, "1:27"},
      {"%%states 5 (+(2 -))", "** ERROR near line 1, Column 18: Expression expected", "1:18"},
      {"%%words 'a' '[z-a]' 3", "Characters not in correct order for range specifier", "1:13"},
  };
  // Each case compiles a fresh script, so one case's error cannot carry over to the next.
  for (const Case& c : cases) {
    TCompiledScript s = CompileScriptText(c.script);
    EXPECT_EQ(s.Error, c.message) << c.script;
    EXPECT_EQ(s.Where, c.where) << c.script;
  }
}
