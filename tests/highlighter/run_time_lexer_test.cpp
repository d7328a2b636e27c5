// The run-time lexer on small tables built by hand: every phase of a ParseStream call.
#include <gtest/gtest.h>

#include "support/lexer_table_builder.h"

namespace {
using Tokens = std::vector<TLexed>;
const TStateSet k0 = TStateSet::Of({0});

// A small table in the manner of the Perl one: comments, variables, reserved words, strings,
// numbers and identifiers.
void PerlLike(TTableBuilder& b) {
  b.Keyword("#", 1);
  b.Handler(1, b.Step(kNotCR, true), b.End({"\\n"}, false));
  for (const char* sigil : {"$", "@"}) b.Keyword(sigil, 10);
  b.Handler(10, b.Step(kAny), b.End({"[^0-:A-Z_a-z]"}, false));
  for (const char* word : {"print", "my", "if"}) b.Keyword(word, 14, "[^0-9A-Z_a-z]");
  b.ProcToken("\"", 4, piSTD_C_STRING);
  b.ProcToken("'", 9, piSTD_C_CHAR);
  b.ProcToken("[.0-9]", 5, piSTD_NUMBER_OR_FP);
  b.ProcToken("[A-Za-z_]", 3, piSTD_IDENTIFIER);
}

class LexerTest : public ::testing::Test {
 protected:
  TVizodiViduParser p;
  TTableBuilder b{p};
};
}  // namespace

TEST_F(LexerTest, KeywordsHandlersAndStartTable) {
  PerlLike(b);
  // A comment is one token up to the CR; the CR is a token of its own.
  EXPECT_EQ(LexAll(p, "# a word\rx"), (Tokens{{"# a word", 1}, {"\r", 0}, {"x", 3}}));
  EXPECT_EQ(LexAll(p, "#"), (Tokens{{"#", 1}}));
  // A variable: any character, then up to one outside letters, digits, "_" and ":".
  EXPECT_EQ(LexAll(p, "$a::b9+$"), (Tokens{{"$a::b9", 10}, {"+", 0}, {"$", 10}}));
  EXPECT_EQ(LexAll(p, "$$x"), (Tokens{{"$$x", 10}}));
  // Reserved words need their follow group; otherwise the identifier wins.
  EXPECT_EQ(LexAll(p, "print x"), (Tokens{{"print", 14}, {" ", 0}, {"x", 3}}));
  EXPECT_EQ(LexAll(p, "printx"), (Tokens{{"printx", 3}}));
  EXPECT_EQ(LexAll(p, "print"), (Tokens{{"print", 14}}));
  // Start-table procedures: strings stop before an unclosed line end.
  EXPECT_EQ(LexAll(p, "\"a b\";'c'"), (Tokens{{"\"a b\"", 4}, {";", 0}, {"'c'", 9}}));
  EXPECT_EQ(LexAll(p, "\"open\rx"), (Tokens{{"\"open", 4}, {"\r", 0}, {"x", 3}}));
  EXPECT_EQ(LexAll(p, "0.5+.x"), (Tokens{{"0.5", 5}, {"+", 0}, {".", 0}, {"x", 3}}));
  // Characters that nothing claims are one-character tokens of code 0.
  EXPECT_EQ(LexAll(p, "\t\xE9"), (Tokens{{"\t", 0}, {"\xE9", 0}}));
}

TEST_F(LexerTest, HandlerBodiesAndEnds) {
  // "/*" ... "*/": end first, the end included, across lines.
  b.Keyword("/*", 2);
  b.Handler(2, b.Step(kAny, true), b.End({"\\*", "/"}, true));
  EXPECT_EQ(LexAll(p, "/**/x"), (Tokens{{"/**/", 2}, {"x", 0}}));
  EXPECT_EQ(LexAll(p, "/* a\r b */x"), (Tokens{{"/* a\r b */", 2}, {"x", 0}}));
  EXPECT_EQ(LexAll(p, "/* open"), (Tokens{{"/* open", 2}}));
  // Without end first the body takes one character before the end is tried.
  b.Keyword("<", 3);
  b.Handler(3, b.Step(kAny), b.End({">"}, true));
  EXPECT_EQ(LexAll(p, "<>>"), (Tokens{{"<>>", 3}}));
  // No end: the keyword and one body step.
  b.Keyword("0", 40, "[Xx]");
  b.Handler(40, b.Step("[0-9A-FXa-fx]"));
  EXPECT_EQ(LexAll(p, "0xFF"), (Tokens{{"0x", 40}, {"F", 0}, {"F", 0}}));
  // A token procedure as the body reads the rest of the token.
  b.Keyword("//", 43);
  b.Handler(43, TTableBuilder::Procedure(piSTD_JS_LINE_COMMENT));
  EXPECT_EQ(LexAll(p, "// c -->"), (Tokens{{"// c ", 43}, {"-", 0}, {"-", 0}, {">", 0}}));
  // A character procedure as the end.
  b.Keyword("%", 7);
  b.Handler(7, b.Step("[a-z]"), TTableBuilder::EndProcedure(piPASCAL_CHAR, false, true));
  EXPECT_EQ(LexAll(p, "%ab"), (Tokens{{"%ab", 7}}));
}

TEST_F(LexerTest, TokensOfDifferentBodiesTakeTheirOwnCharactersInTurn) {
  // Comments (up to the line end), variables (any character, up to one outside
  // the name characters) and "<...>" (a negated body group, up to ">") one after the other:
  // each body sweeps its own characters, also when the previous token swept others.
  PerlLike(b);
  b.Keyword("<", 20);
  b.Handler(20, b.Step("[^>\\r]", true), b.End({">"}, true));
  EXPECT_EQ(LexAll(p, "#c$d>\r<x$y>$e#>\r$ab"),
            (Tokens{{"#c$d>", 1}, {"\r", 0}, {"<x$y>", 20}, {"$e", 10}, {"#>", 1}, {"\r", 0}, {"$ab", 10}}));
}

TEST_F(LexerTest, ARejectedHandlerFallsBackToTheStartTable) {
  PerlLike(b);
  b.Keyword("s", 17);
  b.Handler(17, TTableBuilder::Procedure(65, true));
  p.Tables().UsesCustomProcedures = 1;
  // Without a handler the custom step refuses: "s" is an identifier of the start table.
  EXPECT_EQ(LexAll(p, "s/a/b/"), (Tokens{{"s", 3}, {"/", 0}, {"a", 3}, {"/", 0}, {"b", 3}, {"/", 0}}));
  // The handler sees the stream after the keyword, the length so far and the code; it may
  // take characters and change the code.
  std::vector<int32_t> seen;
  p.OnCustomParse = [&](TObject* sender, int32_t id, TCustomEdStream& s, int32_t& kLength, int32_t& kValue) {
    EXPECT_EQ(sender, &p);
    seen = {id, s.GetYYpos(), kLength, kValue};
    if (s.GetYYchar() != '/') return false;
    for (int i = 0; i < 5; ++i) s.yyadvance();
    kLength += 5;
    kValue = 16;
    return true;
  };
  EXPECT_EQ(LexAll(p, "s/a/b/;"), (Tokens{{"s/a/b/", 16}, {";", 0}}));
  EXPECT_EQ(seen, (std::vector<int32_t>{65, 1, 1, 17}));
  EXPECT_EQ(LexAll(p, "sx"), (Tokens{{"sx", 3}}));
  // While the component is designed, custom steps refuse.
  p.ComponentState |= csDesigning;
  EXPECT_EQ(LexAll(p, "s/a/b/")[0], (TLexed{"s", 3}));
}

TEST_F(LexerTest, StartTableRecords) {
  // "&": the first character, then end first [^\n ;] up to CR, blank or ";" (not included).
  b.Token("&", 17, TPartA{}, b.Step("[^\\n ;]", true), b.End({"[\\n ;]"}, false));
  // A run of blanks and control characters.
  b.Token("[\\x01-\\x20]", 15, TPartA{}, b.Step("[\\x01-\\x20]", true), b.End({"[^\\x01-\\x20]"}, false));
  // A body without an end: the first character and one body step.
  b.Token("<", 20, TPartA{}, b.Step("[a-z]"));
  // An end-first body without an end: the first character alone.
  b.Token(">", 21, TPartA{}, b.Step("[a-z]", true));
  EXPECT_EQ(LexAll(p, "&amp;x"), (Tokens{{"&amp", 17}, {";", 0}, {"x", 0}}));
  EXPECT_EQ(LexAll(p, "&"), (Tokens{{"&", 17}}));
  EXPECT_EQ(LexAll(p, " \t  x"), (Tokens{{" \t  ", 15}, {"x", 0}}));
  EXPECT_EQ(LexAll(p, "<ab>ab"), (Tokens{{"<a", 20}, {"b", 0}, {">", 21}, {"a", 0}, {"b", 0}}));
  // A body that refuses the second character: one character of code 0.
  EXPECT_EQ(LexAll(p, "<1"), (Tokens{{"<", 0}, {"1", 0}}));
  // A record valid only in another state does not apply.
  b.Tables().StartTable['&']->Valid = TStateSet::Of({3});
  EXPECT_EQ(LexAll(p, "&a"), (Tokens{{"&", 0}, {"a", 0}}));
}

TEST_F(LexerTest, AcceptanceNeedsTheStateRecordsStates) {
  b.Keyword("if", 14, "[^a-z]", TStateSet::Of({0, 2}));
  b.State(14).ValidIn = TStateSet::Of({2});
  EXPECT_EQ(LexAll(p, "if("), (Tokens{{"i", 0}, {"f", 0}, {"(", 0}}));
  b.Tables().DefaultSet = TStateSet::Of({0, 2});
  EXPECT_EQ(LexAll(p, "if("), (Tokens{{"if", 14}, {"(", 0}}));
}

TEST_F(LexerTest, KeywordTablesOfTheSettingsIgnoreValidity) {
  p.Settings().DefineKeywordTable(k0, "[^a-z]", {{"BEGIN", 30}, {"end", 31}}, 0);
  b.State(30).ValidIn = TStateSet::Of({5});  // would refuse a keyword of the trie
  // Table case flag 0: the settings' tables match without regard to case.
  EXPECT_EQ(LexAll(p, "begin END"), (Tokens{{"begin", 30}, {" ", 0}, {"END", 31}}));
  b.Keyword("end", 2, "[^a-z]");  // the language's keywords come first
  EXPECT_EQ(LexAll(p, "end"), (Tokens{{"end", 2}}));
  p.Tables().TableCase = 1;
  EXPECT_EQ(LexAll(p, "begin BEGIN")[2], (TLexed{"B", 0}));
}

TEST_F(LexerTest, AKeywordTheSettingsDefineCountsInARunGoingOnFromASavedContext) {
  // A run that goes on from a saved context keeps what the lexer worked out for its states
  // (a typed character's re-highlighting does so each time), unless the settings' keywords
  // changed since.
  b.ProcToken("[a-z]", 3, piSTD_IDENTIFIER);
  b.Tables().Complete();
  EXPECT_EQ(LexAll(p, "abc"), (Tokens{{"abc", 3}}));
  const uint16_t context = p.SaveContext();
  for (bool defined : {false, true}) {
    if (defined) p.Settings().DefineKeywordTable(k0, "[^a-z]", {{"abc", 30}}, 0);
    p.RestoreContext(context);
    TStringEdStream s("abc ");
    int32_t length = 0;
    EXPECT_EQ(p.ParseStream(nullptr, s, length), defined ? 30 : 3);
    EXPECT_EQ(length, 3);
  }
}

TEST_F(LexerTest, StateChangesAndPerStateTables) {
  // "{" enters state 1 (leaving 0) after pushing the states; "}" pops them back.
  // In state 1 letters are names (code 5), in state 0 identifiers (code 3).
  b.Keyword("{", 6, "", TStateSet::Of({0, 1}));
  b.Change(6, TStateSet::Of({1}), k0, sfPushBefore).ValidIn = TStateSet::Of({0, 1});
  b.Keyword("}", 7, "", TStateSet::Of({1}));
  b.State(7).ValidIn = TStateSet::Of({1});
  b.State(7).StackFlags = sfPopBefore;
  b.ProcToken("[a-z]", 3, piSTD_IDENTIFIER);
  b.ProcToken("[a-z]", 5, piSTD_IDENTIFIER, 1);
  b.Tables().Complete();
  EXPECT_EQ(LexAll(p, "a{b{c}d}e}"), (Tokens{{"a", 3},
                                            {"{", 6},
                                            {"b", 5},
                                            {"{", 6},
                                            {"c", 5},
                                            {"}", 7},
                                            {"d", 5},
                                            {"}", 7},
                                            {"e", 3},
                                            {"}", 0}}));
  EXPECT_EQ(p.CurrentStates(), k0);
  // The lowest current state that has a table chooses it.
  b.ProcToken("[a-z]", 8, piSTD_IDENTIFIER, 4);
  b.Tables().Complete();
  p.Tables().DefaultStateSets[0] = TStateSet::Of({4, 9});
  EXPECT_EQ(LexAll(p, "a")[0].Code, 8);
  p.Tables().DefaultStateSets[0] = TStateSet::Of({1, 4});
  EXPECT_EQ(LexAll(p, "a")[0].Code, 5);
}

TEST_F(LexerTest, StackFlags) {
  // Each token shows the flags at work in the states it leaves behind.
  b.Keyword("a", 1, "", TStateSet::Of({0, 1, 2, 3}));
  b.Change(1, TStateSet::Of({1}), {}, sfPushAfter).ValidIn = TStateSet::Of({0, 1, 2, 3});  // {0,1} pushed
  b.Keyword("b", 2, "", TStateSet::Of({0, 1, 2, 3}));
  b.Change(2, TStateSet::Of({2}), TStateSet::Of({0, 1}), sfPushBefore).ValidIn = TStateSet::Of({0, 1, 2, 3});
  b.Keyword("c", 3, "", TStateSet::Of({0, 1, 2, 3}));
  b.Change(3, TStateSet::Of({3}), {}, sfPopAfter).ValidIn = TStateSet::Of({0, 1, 2, 3});  // the change is undone
  b.Keyword("d", 4, "", TStateSet::Of({0, 1, 2, 3}));
  b.Change(4, TStateSet::Of({3}), {}, sfPopBefore).ValidIn = TStateSet::Of({0, 1, 2, 3});
  struct Step {
    std::string text;
    TStateSet after;
  } steps[] = {
      {"a", TStateSet::Of({0, 1})},     // stack: {0,1}
      {"b", TStateSet::Of({2})},        // stack: {0,1} {0,1}
      {"c", TStateSet::Of({0, 1})},     // {2,3} popped away: {0,1}; stack: {0,1}
      {"d", TStateSet::Of({0, 1, 3})},  // popped {0,1}, then 3 entered; stack empty
      {"c", TStateSet::Of({0, 1, 3})},  // nothing to pop: the change stands
      {"d", TStateSet::Of({0, 1, 3})},
  };
  p.ParseInit(0);
  std::string text;
  for (const Step& s : steps) text += s.text;
  TStringEdStream stream(text);
  for (const Step& s : steps) {
    int32_t length = 0;
    p.ParseStream(nullptr, stream, length);
    EXPECT_EQ(p.CurrentStates(), s.after) << s.text << " at " << stream.GetYYpos();
  }
  // ParseInit starts with an empty stack.
  LexAll(p, "aa");
  p.ParseInit(0);
  TStringEdStream again("c");
  int32_t length = 0;
  p.ParseStream(nullptr, again, length);
  EXPECT_EQ(p.CurrentStates(), TStateSet::Of({0, 3}));
}

// Identifiers and numbers that begin with no keyword are taken as a run of their characters
// where their records allow it; where a record is not valid in the current states, or the
// code's state record refuses the token or changes the states, they take the full path. LexAll
// checks that several tokens a call come out as one token a call does.
TEST_F(LexerTest, IdentifiersAndNumbersFollowTheirRecordsInEveryState) {
  b.ProcToken("[A-Z]", 3, piSTD_IDENTIFIER);
  b.ProcToken("[0-9]", 5, piSTD_NUMBER_OR_FP);
  b.Keyword("{", 6, "", TStateSet::Of({0, 1}));
  b.Change(6, TStateSet::Of({1}), k0).ValidIn = TStateSet::Of({0, 1});
  b.Keyword("}", 7, "", TStateSet::Of({0, 1}));
  b.Change(7, k0, TStateSet::Of({1})).ValidIn = TStateSet::Of({0, 1});
  b.Tables().Complete();
  // The records valid in state 0 only (their codes' state records in both): in state 1 the
  // records do not apply.
  b.State(3).ValidIn = b.State(5).ValidIn = TStateSet::Of({0, 1});
  EXPECT_EQ(LexAll(p, "AB 12{AB 12}C"), (Tokens{{"AB", 3},
                                               {" ", 0},
                                               {"12", 5},
                                               {"{", 6},
                                               {"A", 0},
                                               {"B", 0},
                                               {" ", 0},
                                               {"1", 0},
                                               {"2", 0},
                                               {"}", 7},
                                               {"C", 3}}));
  // Records valid in both states, but the number's state record refuses it in state 1.
  for (char c = 'A'; c <= 'Z'; ++c) p.Tables().StartTable[static_cast<uint8_t>(c)]->Valid = TStateSet::Of({0, 1});
  for (char c = '0'; c <= '9'; ++c) p.Tables().StartTable[static_cast<uint8_t>(c)]->Valid = TStateSet::Of({0, 1});
  b.State(5).ValidIn = k0;
  EXPECT_EQ(LexAll(p, "{AB 12}AB"), (Tokens{{"{", 6}, {"AB", 3}, {" ", 0}, {"1", 0}, {"2", 0}, {"}", 7}, {"AB", 3}}));
  // An identifier whose state record pops the states "{" pushed.
  b.State(6).StackFlags = sfPushBefore;
  b.State(3).StackFlags = sfPopAfter;
  EXPECT_EQ(LexAll(p, "{AB 1"), (Tokens{{"{", 6}, {"AB", 3}, {" ", 0}, {"1", 5}}));
  b.State(3).StackFlags = b.State(6).StackFlags = 0;
  // An identifier that enters state 1 and a number that goes back.
  b.Change(3, TStateSet::Of({1}), k0).ValidIn = TStateSet::Of({0, 1});
  b.Change(5, k0, TStateSet::Of({1})).ValidIn = TStateSet::Of({0, 1});
  EXPECT_EQ(LexAll(p, "AB 12"), (Tokens{{"AB", 3}, {" ", 0}, {"12", 5}}));
  EXPECT_EQ(p.CurrentStates(), k0);
  EXPECT_EQ(LexAll(p, "AB")[0].Code, 3);
  EXPECT_EQ(p.CurrentStates(), TStateSet::Of({1}));
  // A handler for code 0 is tried on every character that begins no keyword; the table's
  // records still take the identifier and the number.
  b.Keyword("#", 1);
  b.Handler(0, b.Step("[A-Z]"), b.End({"[^A-Z]"}, false));
  b.Handler(1, b.Step(kNotCR, true), b.End({"\\n"}, false));
  b.State(3).KeepState = 1;
  b.State(5).KeepState = 1;
  EXPECT_EQ(LexAll(p, "AB 12"), (Tokens{{"AB", 3}, {" ", 0}, {"12", 5}}));
}

TEST_F(LexerTest, ParseInitTakesTheCodesDefaultStates) {
  b.ProcToken("[a-z]", 3, piSTD_IDENTIFIER);
  b.ProcToken("[a-z]", 30, piSTD_IDENTIFIER, 2);
  b.Tables().DefaultStateSets[30] = TStateSet::Of({2});
  b.Tables().Complete();
  EXPECT_EQ(LexAll(p, "x", 30)[0].Code, 30);
  EXPECT_EQ(LexAll(p, "x", 3)[0].Code, 3);  // its set became the default set {0}
  p.ParseInit(30);
  EXPECT_EQ(p.CurrentStates(), TStateSet::Of({2}));
}

TEST_F(LexerTest, BoundedRegionInTheLexer) {
  // "<" opens a bounded region up to ">" entering state 2; when a later token reaches the
  // region's end, the states return to those before the region.
  b.Keyword("<", 10);
  b.Handler(10, b.Step(kAny, true), b.End({">"}, true));
  b.Change(10, TStateSet::Of({2}), k0).Bounded = 1;
  b.ProcToken("[a-z]", 3, piSTD_IDENTIFIER);
  b.ProcToken("[a-z]", 36, piSTD_IDENTIFIER, 2);
  b.Tables().Complete();
  p.ParseInit(0);
  TStringEdStream s("<ab>c");
  int32_t length = 0;
  EXPECT_EQ(p.ParseStream(nullptr, s, length), 10);
  EXPECT_TRUE(p.Bounded());
  EXPECT_TRUE(p.Busy());
  EXPECT_EQ(p.CurrentStates(), TStateSet::Of({2}));
  // The re-highlighter goes back to the region's start and lexes it again.
  s.SetYYpos(1);
  EXPECT_EQ(p.ParseStream(nullptr, s, length), 36);
  EXPECT_TRUE(p.Bounded());
  EXPECT_EQ(p.ParseStream(nullptr, s, length), 0);  // ">" reaches the end of the region
  EXPECT_FALSE(p.Bounded());
  EXPECT_FALSE(p.Busy());
  EXPECT_EQ(p.CurrentStates(), k0);
  EXPECT_EQ(p.ParseStream(nullptr, s, length), 3);
}

TEST_F(LexerTest, TheBusyFlagFollowsTheBoundedFlagThroughExceptions) {
  b.Keyword("<", 10);
  b.Handler(10, b.Step(kAny, true), b.End({">"}, true));
  b.State(10).Bounded = 1;
  b.Keyword("!", 11);
  b.Handler(11, TTableBuilder::Procedure(70, true));
  p.OnCustomParse = [](TObject*, int32_t, TCustomEdStream&, int32_t&, int32_t&) -> bool {
    throw Exception("handler failed");
  };
  p.ParseInit(0);
  TStringEdStream s("<a!>");
  int32_t length = 0;
  p.ParseStream(nullptr, s, length);
  s.SetYYpos(1);
  p.ParseStream(nullptr, s, length);
  EXPECT_TRUE(p.Busy());
  EXPECT_THROW(p.ParseStream(nullptr, s, length), Exception);
  EXPECT_TRUE(p.Busy());
  p.ParseInit(0);
  EXPECT_FALSE(p.Busy());
}

TEST_F(LexerTest, StepsThatTakeNothingDoNotHang) {
  // A body that succeeds without moving, and an end that never comes.
  b.Keyword("=", 12);
  b.Handler(12, TTableBuilder::Procedure(piORIGINAL_CHAR), b.End({"x"}, true));
  EXPECT_EQ(LexAll(p, "=pod\r="), (Tokens{{"=pod", 12}, {"\r", 0}, {"=", 12}}));
  // An unknown procedure refuses.
  b.Keyword("?", 13);
  b.Handler(13, TTableBuilder::Procedure(7));
  EXPECT_EQ(LexAll(p, "?a"), (Tokens{{"?", 0}, {"a", 0}}));
  // A custom handler that answers yes without moving the stream.
  b.Keyword("~", 14);
  b.Handler(14, TTableBuilder::Procedure(66, true), b.End({"x"}, true));
  p.OnCustomParse = [](TObject*, int32_t, TCustomEdStream&, int32_t&, int32_t&) { return true; };
  EXPECT_EQ(LexAll(p, "~ab"), (Tokens{{"~", 14}, {"a", 0}, {"b", 0}}));
}

TEST_F(LexerTest, TheSettingsKeywordTablesFollowTheStates) {
  p.Settings().DefineKeywordTable(TStateSet::Of({2}), "", {{"word", 30}}, 0);
  b.Keyword("(", 1);
  b.Change(1, TStateSet::Of({2}), k0);
  EXPECT_EQ(LexAll(p, "word(word"), (Tokens{{"w", 0}, {"o", 0}, {"r", 0}, {"d", 0}, {"(", 1}, {"word", 30}}));
  EXPECT_EQ(p.Settings().KeywordTrie()->CurrentStates, TStateSet::Of({2}));
}
