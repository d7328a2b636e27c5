// The stored form of a highlighter: WriteParserData and ReadParserData.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "base/stream_primitives.h"
#include "platform/scripted_prompter.h"
#include "support/lexer_table_builder.h"

namespace {
// Both parsers get this name. Read errors start with it followed by ": ".
const char* const kName = "PerlHighlighter";

// Each byte becomes two lowercase digits, high nibble first: {0x3A, 0x05} gives "3a05", and n = 0
// gives "".
std::string Hex(const uint8_t* bytes, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += digits[bytes[i] >> 4];
    s += digits[bytes[i] & 15];
  }
  return s;
}
std::string Hex(const TStateSet& set) { return Hex(set.bits.data(), set.bits.size()); }

// Every record of the tables as text, with each group spelled out: two components whose
// groups are numbered differently compare equal when they hold the same tables.
class TDump {
 public:
  // TDump keeps a reference, so the tables must outlive it. Text appends to out_, so each TDump is
  // used once, as Dump does.
  explicit TDump(const TParserTables& t) : t_(t) {}

  // The output has the keyword stream in hex, then handlers, start records, state records, default
  // sets and table entries and ranges for each code 0..255, then the global sets.
  std::string Text() {
    TMemoryStream keywords;
    t_.Keywords->SaveToStream(keywords);
    out_ << "keywords " << Hex(reinterpret_cast<const uint8_t*>(keywords.Memory()), keywords.Bytes().size()) << "\n";
    for (int k = 0; k < 256; ++k) {
      if (const auto& h = t_.Handlers[k]) out_ << "handler " << k << " " << A(h->Body) << B(h->End) << "\n";
      if (const auto& r = t_.StartTable[k]) out_ << "start " << k << " " << Token(*r) << "\n";
      if (const auto& r = t_.StateRecords[k])
        out_ << "state " << k << " " << Hex(r->ValidIn) << Hex(r->Enter) << Hex(r->Leave) << int{r->Bounded}
             << int{r->KeepState} << int{r->StackFlags} << "\n";
      // An empty default state set stands for the default set.
      const TStateSet& own = t_.DefaultStateSets[k];
      // The effective set is printed, so an empty set and an explicit copy of DefaultSet dump the
      // same.
      out_ << "default " << k << " " << Hex(own.IsEmpty() ? t_.DefaultSet : own) << "\n";
      if (const auto& table = t_.StateTables[k]) {
        for (int c = 0; c < 256; ++c)
          if (const auto& r = table->Entries[c]) out_ << "table " << k << " " << c << " " << Token(*r) << "\n";
        for (const TTokenRange& range : table->Ranges)
          out_ << "range " << k << " " << range.Low << "-" << range.High << " " << Token(*range.Record) << "\n";
      }
    }
    // int{} makes the byte-sized flags print as numbers rather than as characters.
    out_ << "sets " << Hex(t_.StatesWithTables) << int{t_.NoStateTables} << Hex(t_.AnchorSet) << Hex(t_.BoundedSet)
         << Hex(t_.DefaultSet) << int{t_.UsesCustomProcedures} << "\n";
    return out_.str();
  }

 private:
  // A group is spelled by its content: "^" when negated, then 32 bytes (256 bits). Two group
  // tables numbered differently still dump the same.
  std::string Group(uint16_t n) {
    const TSM_CharGroup& g = t_.Group(n);
    return (g.Negated() ? "^" : "") + Hex(g.Set().bits.data(), 32);
  }
  // The custom flag and procedure id are printed only when Procedure is set, so those bytes count
  // only for procedure parts.
  std::string A(const TPartA& a) {
    std::ostringstream s;
    s << "A(" << int{a.EndFirst} << " " << Group(a.Group) << " " << int{a.Procedure};
    if (a.Procedure) s << " " << int{a.Custom} << " " << a.ProcId;
    s << ")";
    return s.str();
  }
  // An end is shown either as its procedure fields or as its Count groups, never both.
  std::string B(const TPartB& b) {
    std::ostringstream s;
    s << "B(" << int{b.IncludeEnd} << " " << int{b.Procedure};
    if (b.Procedure) s << " " << int{b.Custom} << " " << b.ProcId;
    else
      for (int i = 0; i < b.Count; ++i) s << " " << Group(b.Groups[static_cast<size_t>(i)]);
    s << ")";
    return s.str();
  }
  // A token record is printed as start part, valid set, body, end and token code, joined without
  // separators.
  std::string Token(const TTokenRecord& r) { return A(r.Start) + Hex(r.Valid) + A(r.Body) + B(r.End) + std::to_string(r.Token); }

  const TParserTables& t_;
  std::ostringstream out_;
};

std::string Dump(const TVizodiViduParser& p) { return TDump(p.Tables()).Text(); }

// StreamVersion is set only for this save and then put back to INT32_MAX, the value the round-trip
// test expects on both parsers. The const_cast is needed because Settings() is const here.
std::string SettingsBytes(const TVizodiViduParser& p, int32_t version = INT32_MAX) {
  TMemoryStream s;
  TSM_Settings& settings = const_cast<TSM_Settings&>(p.Settings());
  settings.StreamVersion = version;
  settings.SaveToStream(s);
  settings.StreamVersion = INT32_MAX;
  return s.Bytes();
}

// The result is the whole stored property: a version word, the body length and the compressed
// body, as the first test checks.
std::string Write(const TVizodiViduParser& p) {
  TMemoryStream s;
  p.WriteParserData(s);
  return s.Bytes();
}

// The body's first parts: the settings (version 51) and the keywords.
std::string Head(const TVizodiViduParser& p) {
  TMemoryStream keywords;
  p.Tables().Keywords->SaveToStream(keywords);
  // Its size is the offset of the handler count within the body, which DamagedCountsAreRefused
  // relies on.
  return SettingsBytes(p, 51) + keywords.Bytes();
}

void Read(TVizodiViduParser& p, const std::string& property) {
  TMemoryStream s(property);
  p.ReadParserData(s);
}

// A compressor in stream mode from IN to OUT.
TCompressor Streams(TStream& in, TStream& out) {
  // The compressor is returned by value holding pointers to in and out, so both streams must
  // outlive its use. The callers use it within the same expression.
  TCompressor c;
  c.StreamMode = true;
  c.InputStream = &in;
  c.OutputStream = &out;
  return c;
}

// The uncompressed body of a stored property.
std::string Body(const std::string& property) {
  // The 6 header bytes (a 2-byte version word and a 4-byte length) are skipped, and the rest is
  // decompressed.
  TMemoryStream in(property.substr(6)), out;
  Streams(in, out).Decompress();
  return out.Bytes();
}

// A property of VERSION around BODY.
std::string Property(const std::string& body, uint16_t version = 51) {
  // This mirrors the header Write produces: the version word, the uncompressed body length, then
  // the compressed body. The header therefore always matches the body given, even a damaged one.
  TMemoryStream out, in(body);
  SWriteWord(out, version);
  SWriteLongint(out, static_cast<int32_t>(body.size()));
  Streams(in, out).Compress();
  return out.Bytes();
}

class CompiledTablesTest : public ::testing::Test {
 protected:
  // Both parsers share kName, so error prefixes and dumps match between them.
  CompiledTablesTest() {
    source.Name = kName;
    target.Name = kName;
  }

  // Tables with a record of every kind and every flag.
  void FillSource() {
    // The builder writes straight into source's tables.
    TTableBuilder b(source);
    b.Keyword("#", 1);
    b.Keyword("<", 10, "[^\\x00]", TStateSet::Of({0, 3}));
    b.Keyword("if", 14, "[^0-9A-Za-z_]");
    b.Handler(1, b.Step(kNotCR, true), b.End({"\\n"}, false));
    b.Handler(10, b.Step(kAny, true), b.End({"-", "-", "-", ">"}, true));
    b.Handler(16, TTableBuilder::Procedure(65, true));
    b.Handler(43, TTableBuilder::Procedure(piSTD_JS_LINE_COMMENT), TTableBuilder::EndProcedure(66, true, true));
    b.ProcToken("\"", 4, piSTD_C_STRING);
    b.Token("&", 17, TPartA{}, b.Step("[^\\n ;]", true), b.End({"[\\n ;]"}, false));
    // A procedure start whose body and end carry bytes that mean nothing.
    TPartA odd = TTableBuilder::Procedure(12);
    odd.EndFirst = 7;
    TTokenRecord strange{odd, TStateSet::Of({0}), TTableBuilder::Procedure(3, true), b.End({"x"}, true), 9};
    b.Tables().StartTable['\''] = std::make_unique<TTokenRecord>(strange);
    b.ProcToken("[a-z]", 36, piSTD_IDENTIFIER, 2);
    b.ProcToken("[0-9]", 37, piSTD_NUMBER_OR_FP, 2);
    // The range bounds 300 to 400 lie above 255, so the round trip must keep bounds beyond
    // single-byte codes.
    b.Tables().StateTable(2).Ranges.push_back({300, 400, std::make_unique<TTokenRecord>(strange)});
    b.ProcToken("[a-z]", 131, piSTD_IDENTIFIER, 50);
    b.Change(10, TStateSet::Of({2}), TStateSet::Of({0, 3}), sfPushBefore | sfPopAfter).Bounded = 1;
    b.Change(11, TStateSet::Of({0}), TStateSet::Of({2}), sfPopBefore | sfPushAfter);
    b.Tables().DefaultStateSets[36] = TStateSet::Of({2});
    b.Tables().AnchorSet = TStateSet::Of({5, 0});
    b.Tables().BoundedSet = TStateSet::Of({4});
    b.Tables().DefaultSet = TStateSet::Of({0, 1});
    b.Tables().UsesCustomProcedures = 1;
    b.Tables().Complete();

    // Several settings get non-default values, so that a lost field shows up in SettingsBytes.
    TSM_Settings& s = source.Settings();
    s.LanguageName = "PERL";
    s.ExampleText = "# comment\rprint 5;\r";
    s.SetMapEntry(1, 6);
    TFormatEntry f;
    f.Style = fsItalic;
    f.TextColor = 0x800080;
    f.InUse = 1;
    s.SetFormatEntry(6, f);
    s.DefineKeywordTable(TStateSet::Of({0}), "[^a-z]", {{"begin", 30}}, 0);
    TFontAttributes gutter;
    gutter.Name = "Gutter Sans";
    gutter.Size = 9;
    s.SetGutterFont(gutter);
  }

  // No tables, and the settings as Reset leaves them (Reset keeps the gutter font).
  bool IsReset(const TVizodiViduParser& p) {
    // The reference dumps come from a fresh parser and are computed once. Settings are compared at
    // version 50, which leaves out the gutter font, so a kept gutter font still counts as reset.
    static const std::string tables = Dump(TVizodiViduParser()), settings = SettingsBytes(TVizodiViduParser(), 50);
    return Dump(p) == tables && SettingsBytes(p, 50) == settings;
  }
  void ExpectReset(const TVizodiViduParser& p) { EXPECT_TRUE(IsReset(p)); }

  TVizodiViduParser source, target;
};
}  // namespace

TEST_F(CompiledTablesTest, WritingAndReadingGiveBackEveryRecord) {
  FillSource();
  const std::string property = Write(source);
  ASSERT_EQ(property.substr(0, 2), std::string("\x33\x00", 2));  // version 51
  // Bytes 2..5 hold the length of the uncompressed body.
  TMemoryStream header(property.substr(2, 4));
  EXPECT_EQ(SReadLongint(header), static_cast<int32_t>(Body(property).size()));
  EXPECT_EQ(property.substr(6, 4), "WRZL");

  Read(target, property);
  EXPECT_TRUE(Dump(target) == Dump(source));
  EXPECT_TRUE(SettingsBytes(target) == SettingsBytes(source));
  EXPECT_EQ(target.Settings().GutterFont.Name, "Gutter Sans");
  // Reading must leave the target's StreamVersion at INT32_MAX, and writing must leave the
  // source's there too.
  EXPECT_EQ(target.Settings().StreamVersion, INT32_MAX);
  EXPECT_EQ(source.Settings().StreamVersion, INT32_MAX);
  // And written again, byte for byte.
  EXPECT_TRUE(Write(target) == property);
  // The target lexes like the source.
  EXPECT_EQ(LexAll(target, "if \"s\" # c"), LexAll(source, "if \"s\" # c"));
}

TEST_F(CompiledTablesTest, TheBodyLayout) {
  TTableBuilder b(source);
  b.Handler(1, b.Step("a", true), b.End({"b"}, false));
  const std::string body = Body(Write(source));
  const std::string head = Head(source);
  auto group = [](char c) {
    TMemoryStream s;
    GroupOf(std::string(1, c)).SaveToStream(s);
    return s.Bytes();
  };
  // set0 is a 32-byte set whose first byte is 1 and whose other bytes are 0.
  const std::string zero4(4, '\0'), set0 = std::string("\x01", 1) + std::string(31, '\0');
  std::string expected = head;
  expected += std::string("\x01\0\0\0", 4) + '\x01';                       // c: one handler, code 1
  expected += '\x01' + group('a') + '\0';                                  // body: end first, group, no procedure
  expected += std::string("\0\0\x01", 3) + group('b');                     // end: not included, one group
  expected += zero4 + zero4 + zero4 + zero4;                               // d, e, f, g: nothing
  expected += set0 + std::string(32, '\0') + set0 + '\0';                  // anchor, bounded, default, no custom
  EXPECT_EQ(Hex(reinterpret_cast<const uint8_t*>(body.data()), body.size()),
            Hex(reinterpret_cast<const uint8_t*>(expected.data()), expected.size()));
}

TEST_F(CompiledTablesTest, Version50HasNoGutterFontAnd52ReadsLike51) {
  FillSource();
  const std::string body51 = Body(Write(source));
  TMemoryStream settings50, settings51;
  source.Settings().StreamVersion = 50;
  source.Settings().SaveToStream(settings50);
  source.Settings().StreamVersion = 51;
  source.Settings().SaveToStream(settings51);
  source.Settings().StreamVersion = INT32_MAX;
  // The body starts with the settings, so what follows the version-51 settings bytes is the table
  // part.
  const std::string tables = body51.substr(settings51.Bytes().size());

  TFontAttributes kept;
  kept.Name = "Kept";
  // The gutter font is preset, so that a version-50 read leaving it unchanged can be seen.
  target.Settings().SetGutterFont(kept);
  Read(target, Property(settings50.Bytes() + tables, 50));
  EXPECT_TRUE(Dump(target) == Dump(source));
  EXPECT_EQ(target.Settings().GutterFont.Name, "Kept");
  EXPECT_EQ(target.Settings().LanguageName, "PERL");

  // A version-52 header with the version-51 body reads everything, including the gutter font.
  Read(target, Property(body51, 52));
  EXPECT_TRUE(Dump(target) == Dump(source));
  EXPECT_EQ(target.Settings().GutterFont.Name, "Gutter Sans");
}

TEST_F(CompiledTablesTest, Version49IsRefused) {
  FillSource();
  const std::string old = Property(Body(Write(source)), 49);
  const std::string text =
      "PerlHighlighter: DFM file saved by different version of TVizodiViduParser.\n\rRecompile script to update "
      "DFM file.\n\rExpected version was 51 read version was 49";
  // While the window's form is loaded, the window cannot be made.
  Read(target, Write(source));
  // Through LoadFromForm the version mismatch is thrown with the full text. The target is still
  // reset and ComponentState stays 0.
  TMemoryStream form(old);
  try {
    target.LoadFromForm(form);
    ADD_FAILURE() << "no error";
  } catch (const EVizodiViduParserError& e) {
    EXPECT_EQ(e.Message(), text);
  }
  ExpectReset(target);
  EXPECT_EQ(target.ComponentState, 0u);

  // Otherwise the handler hears of it, and the component is left without tables.
  Read(target, Write(source));
  std::vector<int> versions;
  // The handler receives the version found first and the version expected second.
  target.OnParserVersionError = [&](TObject* sender, uint16_t encountered, uint16_t expected) {
    EXPECT_EQ(sender, &target);
    versions = {encountered, expected};
  };
  Read(target, old);
  EXPECT_EQ(versions, (std::vector<int>{49, 51}));
  ExpectReset(target);

  // Without a handler the text is shown.
  target.OnParserVersionError = nullptr;
  // With no handler, the text goes to the prompter as one information message with only an OK
  // button.
  TScriptedPrompter prompter;
  prompter.AnswerMessage(mrOk, text);
  target.Prompter = &prompter;
  Read(target, old);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].Type, mtInformation);
  EXPECT_EQ(prompter.Messages()[0].Buttons, mbOKOnly);
}

TEST_F(CompiledTablesTest, ATruncatedPropertyRaisesAndLeavesTheResetState) {
  FillSource();
  const std::string property = Write(source);
  // Every cut in the header and the first blocks, then a sample of the rest.
  std::vector<size_t> cuts;
  // Every cut up to byte 96 is tried, then every 29th byte. For a 200-byte property that gives
  // 0..95, 96, 125, 154 and 183, plus 199 added below.
  for (size_t cut = 0; cut < property.size(); cut += cut < 96 ? 1 : 29) cuts.push_back(cut);
  cuts.push_back(property.size() - 1);
  for (size_t i = 0; i < cuts.size(); ++i) {
    SCOPED_TRACE(cuts[i]);
    // Every 8th cut starts from a target loaded with full tables, so a failed read must also clear
    // earlier tables.
    if (i % 8 == 0) Read(target, property);  // now and then from a component that has tables
    try {
      Read(target, property.substr(0, cuts[i]));
      ADD_FAILURE() << "no error";
    } catch (const EVizodiViduParserError&) {
      ADD_FAILURE() << "not a version error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message().rfind("PerlHighlighter: ", 0), 0u) << e.Message();
      EXPECT_GT(e.Message().size(), std::string("PerlHighlighter: ").size());
    }
    ASSERT_TRUE(IsReset(target));
  }
}

TEST_F(CompiledTablesTest, DamagedCountsAreRefused) {
  FillSource();
  const std::string body = Body(Write(source));
  const std::string head = Head(source);
  // The four bytes of the handler count follow directly after the settings and keywords.
  const size_t handlers = head.size();  // the handler count follows the keywords
  auto withCount = [&](int32_t n) {
    std::string damaged = body;
    // The count is overwritten in the host's byte order, and the rest of the body is left alone.
    std::memcpy(damaged.data() + handlers, &n, 4);
    return damaged;
  };
  // -1 and 257 sit just outside 0 to 256, the counts that 256 handler slots can hold. The others
  // are far out, or at the int32 limits.
  for (int32_t n : {-1, 257, 1000000, INT32_MAX, INT32_MIN}) {
    SCOPED_TRACE(n);
    EXPECT_THROW(Read(target, Property(withCount(n))), Exception);
    ExpectReset(target);
  }
  // An end of five characters: the count byte of the first handler's end.
  std::string five = body;
  // The offset is the handler count (4), the handler code (1), the body (end-first byte, 37 group
  // bytes, procedure byte), then the end's include and procedure bytes (2). This lands on the
  // end's group count.
  const size_t endCount = handlers + 4 + 1 + (1 + 37 + 1) + 2;
  ASSERT_EQ(five[endCount], 1);  // handler 1 ends with one group
  // With the count raised to 5, the reader asks for four more groups than were written, and the
  // read must end in a stream read error.
  five[endCount] = 5;
  try {
    Read(target, Property(five));
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "PerlHighlighter: Stream read error");
  }
  ExpectReset(target);
}

TEST_F(CompiledTablesTest, RandomDamageLoadsOrFailsCleanly) {
  FillSource();
  const std::string body = Body(Write(source));
  // A fixed seed makes every run damage the body the same way.
  std::mt19937 rng(20261214);
  int loaded = 0;
  for (int round = 0; round < 300; ++round) {
    std::string damaged = body;
    // Each round makes 1 to 4 edits: overwrite a byte, flip one bit, erase 1 to 8 bytes, or insert
    // 1 to 8 copies of one byte.
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      size_t at = rng() % damaged.size();
      switch (rng() % 4) {
        case 0: damaged[at] = static_cast<char>(rng()); break;
        case 1: damaged[at] = static_cast<char>(damaged[at] ^ (1 << (rng() % 8))); break;
        case 2: damaged.erase(at, 1 + rng() % 8); break;
        default: damaged.insert(at, std::string(1 + rng() % 8, static_cast<char>(rng()))); break;
      }
      // The body is never left empty, so the next rng() % damaged.size() never divides by zero.
      if (damaged.empty()) damaged = "x";
    }
    try {
      Read(target, Property(damaged));
      ++loaded;
      // Whatever tables loaded, lexing this sample must complete.
      LexAll(target, "if \"s\" # c <!--x--> &amp; 'q'");  // whatever loaded, the lexer copes
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message().rfind("PerlHighlighter: ", 0), 0u) << e.Message();
      ASSERT_TRUE(IsReset(target)) << "after: " << e.Message();
    }
  }
  // At least one damaged body must load, so the success path is exercised too.
  EXPECT_GT(loaded, 0);
}
