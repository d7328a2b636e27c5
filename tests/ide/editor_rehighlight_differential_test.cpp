// Re-highlighting after an edit against a highlight of the whole text, with the three stored
// tables: every character typed at every position, every character deleted, every edit
// undone, and after each the codes of the whole document must equal a fresh highlight's:
// in a document whose rows are all read (painted) and so hold codes, and in one whose rows
// are never read and hold only the contexts they end in, from which any row is given its
// codes when it is read.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>

#include "editor/control/custom_vizodi_vidu.h"
#include "editor/editor_fixture.h"
#include "forms/stored_tables.h"
#include "highlighter/vizodi_vidu_parser.h"
#include "ide/editing/quote_like_lexer.h"
#include "platform/stream.h"

namespace {
std::unique_ptr<TVizodiViduParser> StoredParser(std::string_view table) {
  auto parser = std::make_unique<TVizodiViduParser>();
  TReadOnlyMemoryStream property(table);
  parser->LoadFromForm(property);
  InstallQuoteLikeLexing(*parser);  // the Perl tables ask it for m//, s///, q() and the like
  return parser;
}

std::string TextOf(const TCustomVizodiVidu& control) {
  std::string text;
  for (TLine* l = control.Document().FirstLine(); l; l = l->Next()) text += l->Text();
  return text;
}

// The codes of every character, as the rows hold them (a row without codes counts as -1s).
std::basic_string<int> HeldCodes(const TCustomVizodiVidu& control) {
  std::basic_string<int> codes;
  for (TLine* l = control.Document().FirstLine(); l; l = l->Next())
    for (int i = 0; i < l->Len; ++i) codes += l->Formats() ? l->Formats()[i] : -1;
  return codes;
}

// The codes of every character as painting reads them: rows without codes are given them.
std::basic_string<int> CodesOf(TCustomVizodiVidu& control) {
  control.HighlightRows(control.Document().FirstLine(), control.Document().NumLines);
  return HeldCodes(control);
}

// The context every row ends in (-1 for a row not lexed since its text changed).
// An unknown context (0) is never wrong: a run does not stop after such a row, and one that
// gives a row its codes starts further up.
std::basic_string<int> ContextsOf(const TCustomVizodiVidu& control) {
  std::basic_string<int> contexts;
  for (TLine* l = control.Document().FirstLine(); l; l = l->Next()) contexts += l->Lexed() ? l->EndContext : -1;
  return contexts;
}

struct Fixture {
  const char* Name;
  std::string_view (*Table)();
  const char* Text;
  const char* Typed;  // the characters typed at every position
};

void PrintTo(const Fixture& fixture, std::ostream* os) { *os << fixture.Name; }

// A fixture, and whether the document's rows are all read after every edit.
using TCase = std::tuple<Fixture, bool>;

const Fixture kFixtures[] = {
    {"tag over lines, then a style comment", HtmlParser, "<p\rx style\rb\r/* c */\r", "<>\"*/ \r"},
    {"image tag, then a word", HtmlParser, "<img <!>\ra\r", "<>\"! b\r"},
    {"page with style, script and php", HtmlParser,
     "<html><head>\r<style>\rp { color: red; }\r/* note */ .x { margin: 0 }\r</style>\r"
     "<script language=\"JavaScript\">\rfunction f(a) { return a + \"s\"; } // done\r</script>\r"
     "</head><body bgcolor=#FFFFFF>\r<p class=\"c\">Text &amp; more</p>\r"
     "<?php echo \"<b>$name</b>\"; /* x */ ?>\r<!-- a comment -->\r</body></html>\r",
     "<>\"/\r"},
    {"Perl with strings, regexes and comments (quillmate)", PerlQuillmateParser,
     "#!/usr/bin/perl -w\ruse strict; # pragma\rmy $s = \"a $x \\\" b\";\rmy $t = 'it''s';\r"
     "if ($s =~ m/a(b|c)+/i) { $s =~ s{x}{y}g; }\rmy @w = qw(one two);\rprint <<EOT;\rhere $s\rEOT\r"
     "tr/a-z/A-Z/; $h{'k'} = 1 / 2;\r=pod\r\rtext\r\r=cut\r__END__\rrest\r",
     "\"'#/\r"},
    {"Perl with strings, regexes and comments (quilledit)", PerlQuilleditParser,
     "sub f { my ($a, $b) = @_; # args\r  return $a =~ /^\\s*$b/ ? \"yes\" : 'no';\r}\r"
     "my %h = (k => q{v}, 'w' => \"x\");\r",
     "\"'#/\r"},
};

class RehighlightDifferentialTest : public EditorTest, public ::testing::WithParamInterface<TCase> {
 protected:
  RehighlightDifferentialTest() : parser(StoredParser(Param().Table())) {
    c.InstallNewParser(1, parser.get());
    fresh.InstallNewParser(1, parser.get());
  }
  ~RehighlightDifferentialTest() override {
    c.InstallNewParser(1, nullptr);
    fresh.InstallNewParser(1, nullptr);
  }

  const Fixture& Param() const { return std::get<0>(GetParam()); }
  bool ReadEveryRow() const { return std::get<1>(GetParam()); }

  // A second control with the same text, loaded anew and highlighted from its first character
  // to its last.
  void HighlightFresh(const std::string& text) {
    fresh.SetTextBuffer(new TTextStore);  // a new document: nothing of an earlier highlight counts
    fresh.SelectAll();
    fresh.BeginLoading();
    fresh.DoReplaceSel(text);
    fresh.EndLoading();
    fresh.ParseAllRequired();
  }

  // Compares the document's codes (rows read), or the contexts its rows end in (rows never
  // read), with a fresh highlight's; counts and describes a difference.
  void Compare(const std::string& what) {
    const std::string text = TextOf(c);
    HighlightFresh(text);
    std::basic_string<int> have, want;
    if (ReadEveryRow()) {
      have = CodesOf(c);
      want = CodesOf(fresh);
    } else {
      have = ContextsOf(c);
      want = ContextsOf(fresh);
      for (size_t i = 0; i < have.size() && i < want.size(); ++i)
        if (have[i] == 0) want[i] = 0;
    }
    if (have == want) return;
    ++differences;
    if (differences > 5) return;
    size_t at = 0;
    while (at < have.size() && at < want.size() && have[at] == want[at]) ++at;
    ADD_FAILURE() << what << ": at " << at << (ReadEveryRow() ? " the code is " : " the row's context is ")
                  << (at < have.size() ? have[at] : -2) << ", a fresh highlight gives "
                  << (at < want.size() ? want[at] : -2) << "\ntext: " << text;
  }

  std::unique_ptr<TVizodiViduParser> parser;
  TCustomVizodiVidu fresh;
  int differences = 0;
};

TEST_P(RehighlightDifferentialTest, EveryEditEqualsAFreshHighlight) {
  const std::string original = Param().Text;
  SetText(original);
  // Loaded and highlighted, no row holds codes before it is read.
  EXPECT_EQ(HeldCodes(c), std::basic_string<int>(original.size(), -1));
  Compare("load");
  const auto n = static_cast<int32_t>(original.size());
  auto undo = [&](const std::string& what) {
    c.Undo();
    ASSERT_EQ(TextOf(c), original) << what << " undone";
    Compare(what + " undone");
  };
  for (int32_t at = 0; at <= n; ++at) {
    for (const char* ch = Param().Typed; *ch; ++ch) {
      const std::string what = "typing '" + std::string(1, *ch) + "' at " + std::to_string(at);
      Select(at, at);
      Type(*ch);
      Compare(what);
      undo(what);
    }
    if (at < n) {
      const std::string what = "deleting at " + std::to_string(at);
      Select(at, at + 1);
      c.UndoTransBegin(utDelete);
      Replace("");
      c.UndoTransEnd(utDelete);
      Compare(what);
      undo(what);
    }
  }
  EXPECT_EQ(differences, 0);
}

INSTANTIATE_TEST_SUITE_P(StoredTables, RehighlightDifferentialTest,
                         ::testing::Combine(::testing::ValuesIn(kFixtures), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<TCase>& info) {
                           return "Fixture" + std::to_string(info.index / 2) +
                                  (std::get<1>(info.param) ? "RowsRead" : "RowsNeverRead");
                         });

// A whole text highlighted afresh, as a highlighter is installed on a loaded document: the
// rows that keep no codes are finished without the steps a watched token needs. Every row
// must end in the context, and come out with the codes, of a highlight that watches each
// token (OnTokenSeen), which takes them one at a time.
TEST(RehighlightDifferential, AHighlightAfreshEqualsOneTokenAtATime) {
  // A row of more tokens than one lexer call hands over, and a last row without a line end.
  std::string longRow;
  for (int i = 0; i < 150; ++i) longRow += "a" + std::to_string(i) + " ";
  for (const Fixture& fixture : kFixtures) {
    auto parser = StoredParser(fixture.Table());
    std::string text;
    for (int i = 0; i < 3; ++i) text += fixture.Text;
    text += longRow + "\r" + fixture.Text + "x = 1";
    TCustomVizodiVidu quick, watched;
    quick.LoadText(text);
    watched.LoadText(text);
    int tokens = 0;
    watched.OnTokenSeen = [&tokens](TObject*, int32_t&, int32_t, int32_t) { ++tokens; };
    quick.InstallNewParser(1, parser.get());
    watched.InstallNewParser(1, parser.get());
    EXPECT_GT(tokens, 0) << fixture.Name;
    EXPECT_EQ(ContextsOf(quick), ContextsOf(watched)) << fixture.Name;
    EXPECT_EQ(CodesOf(quick), CodesOf(watched)) << fixture.Name;
    quick.InstallNewParser(1, nullptr);
    watched.InstallNewParser(1, nullptr);
  }
}

// The two edits first seen to leave stale codes behind.
TEST(RehighlightDifferential, TheReportedHtmlEditsGiveTheFreshCodes) {
  auto parser = StoredParser(HtmlParser());
  struct Case {
    const char* Text;
    int32_t TypeAt;
    char Typed;
    int32_t Probe;  // a character whose code the edit changes
    int Code;
  };
  for (const Case& k : {Case{"<p\rx style\rb\r/* c */\r", 5, '<', 14, 144}, Case{"<img <!>\ra\r", 10, 'b', 9, 70}}) {
    TCustomVizodiVidu c;
    c.InstallNewParser(1, parser.get());
    c.SelectAll();
    c.BeginLoading();
    c.DoReplaceSel(k.Text);
    c.EndLoading();
    c.ParseAllRequired();
    c.Select({k.TypeAt, k.TypeAt});
    c.DoReplaceSel(std::string(1, k.Typed));
    EXPECT_EQ(CodesOf(c)[static_cast<size_t>(k.Probe)], k.Code) << k.Text;

    c.InstallNewParser(1, nullptr);
  }
}
}  // namespace
