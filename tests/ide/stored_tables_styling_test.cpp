// The three stored highlighter tables held by golden files: real Perl and HTML files in
// tests/ide/data/styling/, each beside the styling each table gives it, written in a form a
// reader can check by eye (the text of a row, under it the display format of every character,
// then the token codes). A golden file was checked once by eye; every run compares against it.
// After a deliberate change, QM_UPDATE_GOLDEN=1 writes them anew (read the diff before
// committing it).
//
// quilledit's and quillmate's Perl tables differ in one thing a reader sees: quillmate's takes
// "//'" as one single-quoted token (and a quote after it then opens a string), quilledit's
// reads it as "//" and a string. Elsewhere both draw every character in the same format; the
// whole Perl library is compared with QM_FULL_CORPUS=1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/stored_tables.h"
#include "highlighter/vizodi_vidu_parser.h"
#include "ide/editing/quote_like_lexer.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "support/colour_check.h"
#include "support/temp_dir.h"

namespace {

struct TTable {
  const char* Name;  // also the golden files' suffix
  std::string_view (*Property)();
  std::map<int, char> Marks;  // display format -> its mark
};

const TTable kPerlQuillmate{"perl_quillmate",
                            PerlQuillmateParser,
                            {{0, '.'}, {2, 'r'}, {3, 'i'}, {4, 'd'}, {5, 'n'}, {6, 'c'}, {9, 's'}, {10, 'v'},
                             {13, 'o'}, {14, 'K'}}};
const TTable kPerlQuilledit{"perl_quilledit", PerlQuilleditParser, kPerlQuillmate.Marks};
const TTable kHtml{"html",
                   HtmlParser,
                   {{0, '.'},   {1, 'n'},   {2, 's'},   {4, 't'},   {7, 'a'},   {9, 'S'},   {12, 'c'},  {17, '&'},
                    {30, 'K'},  {34, 'q'},  {36, 'j'},  {37, 'N'},  {38, 'y'},  {39, 'M'},  {50, 'A'},  {60, 'T'},
                    {70, 'I'},  {80, 'F'},  {104, '%'}, {120, 'Y'}, {131, 'e'}, {133, 'p'}, {134, 'V'}, {150, '{'}}};

const std::filesystem::path kData = std::filesystem::path(QM_SOURCE_DIR) / "tests/ide/data/styling";

std::unique_ptr<TVizodiViduParser> Load(const TTable& table) {
  auto parser = std::make_unique<TVizodiViduParser>();
  TReadOnlyMemoryStream property(table.Property());
  parser->LoadFromForm(property);
  InstallQuoteLikeLexing(*parser);  // as both programs do
  return parser;
}

// A file's text as an editor holds it: every line end a bare CR.
std::string EditorText(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i] == '\n' ? '\r' : bytes[i];
  }
  return text;
}

// The token code and the display format of every character of TEXT.
struct TStyled {
  std::string Text;
  std::vector<uint8_t> Codes, Formats;
};

TStyled Style(TVizodiViduParser& parser, std::string text) {
  TStyled s{std::move(text), {}, {}};
  s.Codes = DirectLex(parser, s.Text);
  for (uint8_t code : s.Codes) s.Formats.push_back(parser.Settings().GetMapEntry(code));
  return s;
}

// The golden form: a legend, then for each row "> " and its text, "| " and the mark of the
// format of each of its characters and of its line end, "= " and the token codes run-length.
std::string Golden(const TTable& table, TVizodiViduParser& parser, const std::string& file, const TStyled& s) {
  std::string out = "# " + file + " as the stored table " + table.Name + " styles it.\n" +
                    "# \"> \" a row (a tab shown as \">\"), \"| \" the display format of each of its characters and\n"
                    "# of its line end, \"= \" their token codes (CODE*COUNT for a run). Formats:\n";
  for (const auto& [format, mark] : table.Marks) {
    std::string name;
    for (int n = 1; n <= 50 && name.empty(); ++n)
      if (parser.Settings().GetEditableEntry(n).Format == format) name = parser.Settings().GetEditableEntry(n).Name;
    out += Format("#   %c %3d %s\n", mark, format, name.empty() ? "(no style of its own)" : name.c_str());
  }
  for (size_t start = 0; start < s.Text.size();) {
    size_t end = s.Text.find('\r', start);
    end = end == std::string::npos ? s.Text.size() : end + 1;
    std::string text = "> ", marks = "| ", codes = "=";
    for (size_t i = start; i < end; ++i) {
      const unsigned char c = static_cast<unsigned char>(s.Text[i]);
      if (c != '\r') text += c == '\t' ? '>' : c < 32 || c > 126 ? '?' : static_cast<char>(c);
      auto mark = table.Marks.find(s.Formats[i]);
      marks += mark == table.Marks.end() ? '?' : mark->second;
    }
    for (size_t i = start; i < end;) {
      size_t run = i;
      while (run < end && s.Codes[run] == s.Codes[i]) ++run;
      codes += " " + std::to_string(s.Codes[i]) + (run - i > 1 ? "*" + std::to_string(run - i) : "");
      i = run;
    }
    out += text + "\n" + marks + "\n" + codes + "\n";
    start = end;
  }
  return out;
}

// Compares (or with QM_UPDATE_GOLDEN writes) the golden file of FILE for TABLE.
void ExpectGolden(const TTable& table, const std::string& file) {
  auto parser = Load(table);
  const TStyled styled = Style(*parser, EditorText(ReadFileBytes(kData / file)));
  const std::string golden = Golden(table, *parser, file, styled);
  const std::filesystem::path path = kData / (file + "." + table.Name + ".txt");
  if (std::getenv("QM_UPDATE_GOLDEN")) WriteFileBytes(path, golden);
  const std::string expected = std::filesystem::exists(path) ? ReadFileBytes(path) : "";
  if (golden == expected) return;
  // The first row that differs, to read without a diff tool.
  size_t line = 0, at = 0;
  while (at < golden.size() && at < expected.size() && golden[at] == expected[at]) line += golden[at++] == '\n';
  auto rowOf = [&](const std::string& text) {
    size_t from = text.rfind('\n', at == 0 ? 0 : at - 1);
    from = from == std::string::npos ? 0 : from + 1;
    return text.substr(from, text.find('\n', from) - from);
  };
  ADD_FAILURE() << path.string() << " line " << line + 1 << "\n  expected: " << rowOf(expected)
                << "\n  styled:   " << rowOf(golden) << "\nregenerate with QM_UPDATE_GOLDEN=1 after a deliberate change";
}

const char* const kPerlFiles[] = {"strings_and_escapes.pl", "heredocs_and_pod.pm", "patterns_and_quotes.pl"};

// Characters that quillmate's and quilledit's Perl tables draw in different formats: counted
// by where they stand (either side a double-quoted string's format 4, else either side a
// single-quoted string's 9, else elsewhere), and those the tables' one difference explains.
// On a row, the two may differ from quillmate's "//'" token (code 24 there, from no other
// rule) to the row's end; never past it, because no Perl token leaves a state behind. Any
// other difference is listed as "row:column" (the first 20).
struct TPerlComparison {
  size_t Characters = 0, InDoubleQuotes = 0, InSingleQuotes = 0, Elsewhere = 0, AfterSlashSlashQuote = 0;
  std::vector<std::string> Unexplained;
};

void ComparePerl(const std::string& text, TVizodiViduParser& mate, TVizodiViduParser& edit, TPerlComparison& out) {
  const TStyled m = Style(mate, text), e = Style(edit, text);
  bool afterKeyword = false;
  for (size_t i = 0, row = 0, column = 0; i < text.size(); ++i, ++column) {
    if (m.Codes[i] == 24) afterKeyword = true;
    ++out.Characters;
    if (m.Formats[i] != e.Formats[i]) {
      const bool dq = m.Formats[i] == 4 || e.Formats[i] == 4, sq = m.Formats[i] == 9 || e.Formats[i] == 9;
      ++(dq ? out.InDoubleQuotes : sq ? out.InSingleQuotes : out.Elsewhere);
      if (afterKeyword) ++out.AfterSlashSlashQuote;
      else if (out.Unexplained.size() < 20) out.Unexplained.push_back(std::to_string(row + 1) + ":" + std::to_string(column + 1));
    }
    if (text[i] == '\r') {
      afterKeyword = false;
      ++row;
      column = static_cast<size_t>(-1);
    }
  }
}

}  // namespace

TEST(StoredTablesStyling, PerlFilesAsQuillmateStylesThem) {
  for (const char* file : kPerlFiles) ExpectGolden(kPerlQuillmate, file);
}

TEST(StoredTablesStyling, PerlFilesAsQuilleditStylesThem) {
  for (const char* file : kPerlFiles) ExpectGolden(kPerlQuilledit, file);
}

TEST(StoredTablesStyling, HtmlFileAsTheOutputPanesStyleIt) { ExpectGolden(kHtml, "page_with_script.html"); }

// The golden Perl files: both programs draw them alike but after quillmate's "//'", which one
// of them holds, so the comparison sees that difference too.
TEST(StoredTablesStyling, BothPerlTablesDrawTheGoldenFilesAlike) {
  auto mate = Load(kPerlQuillmate), edit = Load(kPerlQuilledit);
  TPerlComparison comparison;
  for (const char* file : kPerlFiles) {
    TPerlComparison one;
    ComparePerl(EditorText(ReadFileBytes(kData / file)), *mate, *edit, one);
    EXPECT_EQ(one.Unexplained, std::vector<std::string>{}) << file;
    comparison.AfterSlashSlashQuote += one.AfterSlashSlashQuote;
  }
  EXPECT_GT(comparison.AfterSlashSlashQuote, 0u);
}

// The Perl library: every file under /usr/share/perl/5.36 is drawn alike by both programs'
// Perl tables, but after quillmate's "//'". Reads 30 MB twice; only with QM_FULL_CORPUS=1.
TEST(StoredTablesStyling, BothPerlTablesDrawThePerlLibraryAlike) {
  const char* full = std::getenv("QM_FULL_CORPUS");
  if (!full || !*full || std::string(full) == "0") GTEST_SKIP() << "set QM_FULL_CORPUS=1 to compare the whole Perl library";
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(
           "/usr/share/perl/5.36", std::filesystem::directory_options::follow_directory_symlink, error);
       it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    if (it->is_regular_file()) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  ASSERT_GT(files.size(), 100u) << "the Perl library is missing";
  auto mate = Load(kPerlQuillmate), edit = Load(kPerlQuilledit);
  TPerlComparison all;
  size_t filesWithDifferences = 0;
  for (const std::filesystem::path& file : files) {
    TPerlComparison one;
    ComparePerl(EditorText(ReadFileBytes(file)), *mate, *edit, one);
    EXPECT_EQ(one.Unexplained, std::vector<std::string>{}) << file.string();
    all.Characters += one.Characters;
    all.InDoubleQuotes += one.InDoubleQuotes;
    all.InSingleQuotes += one.InSingleQuotes;
    all.Elsewhere += one.Elsewhere;
    all.AfterSlashSlashQuote += one.AfterSlashSlashQuote;
    filesWithDifferences += one.InDoubleQuotes + one.InSingleQuotes + one.Elsewhere > 0;
  }
  std::cout << "Perl library: " << files.size() << " files, " << all.Characters << " characters; drawn differently: "
            << all.InDoubleQuotes << " in double-quoted strings, " << all.InSingleQuotes << " in single-quoted ones, "
            << all.Elsewhere << " elsewhere, in " << filesWithDifferences << " files; of them after quillmate's \"//'\": "
            << all.AfterSlashSlashQuote << "\n";
}
