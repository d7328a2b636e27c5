// The editing components on a 20 MB Perl document (Release), each against a baseline measured
// in the same run:
//  - Highlight All Found with about 100,000 hits, against the bare loop of find messages that
//    visits the same hits without marking them;
//  - Ctrl+] on an unmatched "{" at the top (the scan reaches the end of the text), against
//    std::count of "}" over a flat copy of the text;
//  - 10,000 keystrokes typed into an editor with the components' handlers bound, against the
//    same keystrokes into an editor with none bound (same document, same place).
// Output: key=value lines; *_ratio is the component's time over its baseline's.
//   edit_commands_bench [megabytes]
#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "editor/control/messages.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "forms/stored_tables.h"
#include "highlighter/vizodi_vidu_parser.h"
#include "ide/editing/quote_like_lexer.h"
#include "ide/ui/edit_components.h"
#include "ide/ui/edit_host.h"
#include "ide/ui/find_dialogs.h"
#include "platform/help_service.h"
#include "platform/scripted_prompter.h"
#include "platform/stream.h"

namespace {
class TBenchHost : public TEditHost, public TEditDocuments {
 public:
  TVizodiViduWidget* ActiveEditor() override { return editor; }
  std::string DocumentCaption() override { return "bench.pl"; }
  int* HighlightAll() override { return &highlightAll; }
  int TabBlockIndent() override { return 1; }
  int AutoIndent() override { return 2; }
  int FunctionPrompting() override { return 1; }
  INavigatorStore* NavigatorStore() override { return nullptr; }
  TPrompter& Prompter() override { return prompter; }
  THelpService& Help() override { return help; }
  void Beep() override {}
  QWidget* PanelParent() override { return &window; }

  QWidget window;
  TVizodiViduWidget* editor = nullptr;
  int highlightAll = 0;
  TScriptedPrompter prompter;
  TRecordingHelpService help;
};

void Select(TVizodiVidu& c, int32_t a, int32_t b) {
  c.Select({a, b});
}

int32_t CountHits(TVizodiVidu& c, const std::string& key) {
  int32_t hits = 0, at = 0;
  for (;;) {
    TChRange r{at, at};
    c.SetSelectionRange(r, true);
    const int32_t hit = c.DoFindText(smfSearchText, key.c_str());
    if (hit < 0) return hits;
    ++hits;
    at = hit + static_cast<int32_t>(key.size());
  }
}

void TypeKeys(TVizodiViduWidget& w, const std::string& keys) {
  for (char ch : keys) {
    const QChar q = QChar::fromLatin1(ch);
    int key = q.toUpper().unicode();
    QString text(q);
    if (ch == '\r') key = Qt::Key_Return;
    if (ch == ' ') key = Qt::Key_Space;
    QKeyEvent press(QEvent::KeyPress, key, q.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, text);
    QApplication::sendEvent(&w, &press);
  }
}
}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20;
  std::string text = PerlText(megabytes * 1000 * 1000);
  std::replace(text.begin(), text.end(), '\n', '\r');

  TVizodiViduParser perl;
  TReadOnlyMemoryStream property(PerlQuillmateParser());
  perl.LoadFromForm(property);
  InstallQuoteLikeLexing(perl);

  TBenchHost host;
  auto* editor = new TVizodiViduWidget(&host.window);
  editor->resize(800, 600);
  host.window.show();
  host.editor = editor;
  TVizodiVidu& c = editor->Control();
  c.LoadText("{" + text);
  std::printf("document_chars=%d\n", c.GetNumChars());
  TEditComponents comp(host, host);
  BindEditingHandlers(comp, *editor);

  // Highlight All: the key with the hit count nearest 100,000.
  std::string key;
  int32_t hits = 0;
  for (const char* candidate : {"$self", "my ", "->", "::", "$_", " = ", ";\r", "{\r"}) {
    const int32_t n = CountHits(c, candidate);
    if (key.empty() || std::abs(n - 100000) < std::abs(hits - 100000)) {
      key = candidate;
      hits = n;
    }
  }
  std::string shown = key;
  for (size_t at; (at = shown.find('\r')) != std::string::npos;) shown.replace(at, 1, "\\r");
  std::printf("highlight_key=\"%s\" hits=%d\n", shown.c_str(), hits);
  comp.FindDialog().SetFindText(key);
  const double bare = Best(3, [&] { CountHits(c, key); });
  const double marking = Best(3, [&] {
    Select(c, 0, 0);
    comp.HighlightAllFoundClick();  // marks every hit
    comp.HighlightAllFoundClick();  // and clears them for the next run
  });
  std::printf("highlight_all_ms=%.1f bare_find_loop_ms=%.1f highlight_all_ratio=%.2f\n", marking * 1000, bare * 1000,
              marking / bare);

  // Ctrl+] on the "{" at the top of a text without "}" (blanks in their place), so the scan
  // runs to the end.
  std::string open = "{" + text;
  std::replace(open.begin(), open.end(), '}', ' ');
  c.LoadText(open);
  volatile size_t sink = 0;
  const double counting = Best(5, [&] { sink = std::count(open.begin(), open.end(), '}'); });
  const double matching = Best(5, [&] {
    Select(c, 0, 0);
    comp.MatchBracket(0);
  });
  std::printf("match_bracket_ms=%.1f std_count_ms=%.1f mismatch=%d match_bracket_ratio=%.2f\n", matching * 1000,
              counting * 1000, c.GetSelLength() == 0 ? 1 : 0, matching / counting);  // no partner: nothing selected

  // 10,000 keystrokes in the middle of the document, with and without the handlers.
  c.LoadText(text);
  std::string keys;
  while (keys.size() < 10000) keys += "print(join(\" \", @list));\rmy $x = { a => 1 };\r";
  keys.resize(10000);
  auto* plain = new TVizodiViduWidget(&host.window);
  plain->resize(800, 600);
  plain->Control().LoadText(text);
  editor->Control().InstallNewParser(1, &perl);
  plain->Control().InstallNewParser(1, &perl);
  const int32_t middle = c.GetNumChars() / 2;
  Select(c, middle, middle);
  Select(plain->Control(), middle, middle);
  const double bound = Best(1, [&] { TypeKeys(*editor, keys); });
  const double unbound = Best(1, [&] { TypeKeys(*plain, keys); });
  std::printf("keystrokes=%zu bound_ms=%.1f unbound_ms=%.1f keystrokes_ratio=%.2f\n", keys.size(), bound * 1000,
              unbound * 1000, bound / unbound);
  editor->Control().InstallNewParser(1, nullptr);
  plain->Control().InstallNewParser(1, nullptr);
  return 0;
}
