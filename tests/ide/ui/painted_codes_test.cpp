// The colour check on the shipped highlighters: a shown editor's rows, after a load and after
// each of a seeded sequence of key presses (characters, line breaks, deletions, undo, redo),
// hold the codes a direct lex of the whole text gives, and the screen equals a fresh paint.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <random>
#include <string>

#include "editor/control/messages.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "forms/stored_tables.h"
#include "highlighter/vizodi_vidu_parser.h"
#include "ide/editing/quote_like_lexer.h"
#include "platform/stream.h"
#include "support/colour_check.h"
#include "support/screen_check.h"
#include "support/widget_input.h"

namespace {
// One highlighter under test: the function returning its stored table, the text loaded before
// editing, and the characters the random edits type from.
struct TTable {
  const char* name;
  std::string_view (*table)();
  const char* text;  // loaded first
  const char* keys;  // the characters typed
};

// A '\n' in a row's keys is pressed as Return rather than typed as a character.
const TTable kTables[] = {
    {"quillmate Perl", PerlQuillmateParser,
     "#!/usr/bin/perl -w\nuse strict; # pragma\nmy $s = \"a $x \\\" b\";\nmy $t = 'it''s';\n"
     "if ($s =~ m/a(b|c)+/i) { $s =~ s{x}{y}g; }\nmy @w = qw(one two);\nprint <<EOT;\nhere $s\nEOT\n"
     "tr/a-z/A-Z/; $h{'k'} = 1 / 2;\n=pod\n\ntext\n\n=cut\nsub f { return \"x\" }\n",
     "\"'#/${}qsm;x \n"},
    {"quilledit Perl", PerlQuilleditParser,
     "print \"D\";\n$z = 1;\n# a comment\nsub f { return \"x\" }\nmy @a = (1, 2);\nmy %h = (k => q{v}, 'w' => \"x\");\n",
     "\"'#/${}q;x \n"},
    {"HTML", HtmlParser,
     "<html><head>\n<style>\np { color: red; }\n/* note */ .x { margin: 0 }\n</style>\n"
     "<script language=\"JavaScript\">\nfunction f(a) { return a + \"s\"; } // done\n</script>\n"
     "</head><body bgcolor=#FFFFFF>\n<p class=\"c\">Text &amp; more</p>\n<!-- a comment -->\n</body></html>\n",
     "<>\"/!-*=a \n"},
};

// Makes gtest print a row by its name instead of dumping the struct's bytes in failure messages.
void PrintTo(const TTable& table, std::ostream* os) { *os << table.name; }

class PaintedCodes : public ::testing::TestWithParam<TTable> {
 protected:
  // The table is loaded into parser and quote-like lexing added before the parser is handed to the
  // widget. Showing and focusing the widget, then processing events, lets the synthetic key
  // presses reach it and lets it paint.
  PaintedCodes() {
    TReadOnlyMemoryStream property(GetParam().table());
    parser.LoadFromForm(property);
    InstallQuoteLikeLexing(parser);
    w.Control().InstallNewParser(1, &parser);
    w.resize(700, 300);
    w.show();
    w.setFocus();
    QApplication::processEvents();
  }
  // Detaches the parser from the widget's control before either member is destroyed.
  ~PaintedCodes() override { w.Control().InstallNewParser(1, nullptr); }

  TVizodiViduParser parser;
  TVizodiViduWidget w;
};

TEST_P(PaintedCodes, RowsShowADirectLexAfterTheLoadAndAfterEachEdit) {
  TVizodiVidu& c = w.Control();
  std::string text = GetParam().text;
  // Line breaks are loaded as CR, the same "\r" the Return press below sends.
  for (char& ch : text)
    if (ch == '\n') ch = '\r';
  c.LoadText(text);
  QApplication::processEvents();
  ASSERT_EQ(ViewCodesDiffer(c), "") << "after the load";
  ASSERT_EQ(ScreenDiffers(w, "painted-codes-load"), "");
  const std::string keys = GetParam().keys;
  // A fixed seed replays the same 150 steps on every run, so the step list in a failure message
  // reproduces.
  std::mt19937 random(45);
  // Uniform in [0, n-1], so n must be at least 1.
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  std::string done;
  for (int step = 0; step < 150; ++step) {
    // Out of 20: 0–2 move (3), 3–4 backspace (2), 5 delete (1), 6–7 undo (2), 8 redo (1), and 9–19
    // type a key (11).
    const size_t what = pick(20);
    if (what < 3) {
      // The bound GetNumChars()+1 lets the caret land anywhere from 0 to just past the last
      // character.
      c.SetSelStart(static_cast<int32_t>(pick(static_cast<size_t>(c.GetNumChars()) + 1)));
      done += " move";
    } else if (what < 5) {
      KeyTo(&w, Qt::Key_Backspace);
      done += " backspace";
    } else if (what < 6) {
      KeyTo(&w, Qt::Key_Delete);
      done += " delete";
    } else if (what < 8) {
      KeyTo(&w, Qt::Key_Z, Qt::ControlModifier);
      done += " undo";
    } else if (what < 9) {
      KeyTo(&w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
      done += " redo";
    } else {
      const char ch = keys[pick(keys.size())];
      if (ch == '\n') {
        KeyTo(&w, Qt::Key_Return, {}, "\r");
        done += " return";
      } else {
        // Qt's letter key codes are upper case, so 'q' sends Key_Q with the text "q".
        KeyTo(&w, QChar(ch).toUpper().unicode(), {}, QString(QChar(ch)));
        done += std::string(" '") + ch + "'";
      }
    }
    QApplication::processEvents();
    ASSERT_EQ(ViewCodesDiffer(c), "") << "after" << done;
    // The full screen is compared on steps 9, 19, …, 149 (15 times), while the codes are checked
    // on every step.
    if (step % 10 == 9) {
      ASSERT_EQ(ScreenDiffers(w, "painted-codes-edit"), "") << "after" << done;
    }
  }
}

// gtest allows only letters, digits and underscores in parameter names, so "quillmate Perl"
// becomes "quillmate_Perl".
INSTANTIATE_TEST_SUITE_P(ShippedHighlighters, PaintedCodes, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<TTable>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });
}  // namespace
