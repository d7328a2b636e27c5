// Re-highlighting benchmark: a Perl-like highlighter (comments, variables, reserved words,
// strings, numbers, identifiers) over Perl text (the Perl library files on this machine),
// in a Release build (the large document is the small one ten times over):
//  - highlighting a whole 2 MB and 20 MB document once, as after a load;
//  - the re-highlighting after one typed character, 1,000 characters typed in the middle
//    and at random places of each document: the 2 MB document is the baseline, and the
//    20 MB one must cost the same per keystroke (within 20 %).
// Each keystroke figure is the best of five rounds of 1,000 characters, the documents taking
// turns. Usage: rehighlight_bench [megabytes]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "bench_support.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor_typing.h"
#include "highlighter/token_procedures.h"
#include "highlighter/vizodi_vidu_parser.h"

namespace {
using Clock = std::chrono::steady_clock;

TSM_CharGroup Group(const std::string& notation) {
  TSM_CharGroup g;
  int pos = 1;
  TSM_CharGroup_SetFromString(notation, pos, g);
  return g;
}

// The shape of the stored Perl table: keywords with handlers, start-table procedures.
void PerlTables(TVizodiViduParser& p) {
  TParserTables& t = p.Tables();
  const TStateSet s0 = TStateSet::Of({0});
  auto state = [&](uint8_t code) {
    t.StateRecords[code] = std::make_unique<TStateRecord>();
    t.StateRecords[code]->ValidIn = s0;
    t.StateRecords[code]->KeepState = 1;
  };
  auto group = [&](const std::string& notation) { return static_cast<uint16_t>(t.Keywords->GetCharSetID(Group(notation))); };
  const TSM_CharGroup any = Group("[\\x00-\\xff]"), wordEnd = Group("[^0-9A-Z_a-z]");
  t.Keywords->Add("#", true, 1, s0, any);
  for (const char* sigil : {"$", "@", "%"}) t.Keywords->Add(sigil, true, 10, s0, any);
  for (const char* word : {"if", "unless", "while", "until", "else", "elsif", "for", "foreach", "my", "our", "local",
                           "sub", "return", "print", "package", "use", "require", "defined", "undef", "shift",
                           "push", "pop", "join", "split", "ref", "scalar", "keys", "values", "exists", "delete"})
    t.Keywords->Add(word, true, 14, s0, wordEnd);
  t.Handlers[1] = std::make_unique<THandlerRecord>();
  t.Handlers[1]->Body = {1, group("[^\\n]"), 0, 0, 0};
  t.Handlers[1]->End.Count = 1;
  t.Handlers[1]->End.Groups[0] = group("\\n");
  t.Handlers[10] = std::make_unique<THandlerRecord>();
  t.Handlers[10]->Body = {0, group("[\\x00-\\xff]"), 0, 0, 0};
  t.Handlers[10]->End.Count = 1;
  t.Handlers[10]->End.Groups[0] = group("[^0-:A-Z_a-z]");
  auto start = [&](const std::string& chars, uint8_t code, int32_t procedure) {
    const TSM_CharGroup g = Group(chars);
    for (int c = 0; c < 256; ++c) {
      if (!g.ContainsChar(static_cast<char>(c))) continue;
      auto r = std::make_unique<TTokenRecord>();
      r->Start = {0, 0, 1, 0, procedure};
      r->Valid = s0;
      r->Token = code;
      t.StartTable[static_cast<size_t>(c)] = std::move(r);
    }
  };
  start("\"", 4, piSTD_C_STRING);
  start("'", 9, piSTD_C_CHAR);
  start("[.0-9]", 5, piSTD_NUMBER_OR_FP);
  start("[A-Za-z_]", 3, piSTD_IDENTIFIER);
  for (uint8_t code : {1, 3, 4, 5, 9, 10, 14}) state(code);
  t.Complete();
}

// Re-highlighting time of each run that lexed something (from its -1 to its -2).
struct TRunTimer {
  Clock::time_point started;
  std::vector<double> us;
  void Attach(TCustomVizodiVidu& c) {
    c.OnTokenSeen = [this](TObject*, int32_t& code, int32_t, int32_t) {
      if (code == -1) started = Clock::now();
      else if (code == -2 && started != Clock::time_point{}) {
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - started).count());
        started = {};
      }
    };
  }
};

// One document in an editor with the highlighter.
class TDocument {
 public:
  TDocument(TVizodiViduParser& parser, const std::string& text) {
    c_.InstallNewParser(1, &parser);
    timer_.Attach(c_);
    c_.BeginLoading();
    c_.DoReplaceSel(text);
    c_.EndLoading();
    c_.EmptyUndo();
    loadMs = timer_.us.empty() ? 0 : timer_.us.back() / 1000.0;
  }

  // 1,000 characters typed one after the other from FROM, or at random places: the median
  // re-highlighting time of a keystroke, in microseconds.
  double Typing(bool randomPlaces, int32_t from, int round) {
    timer_.us.clear();
    std::mt19937 rng(11 + round);
    long rewritten = 0;
    for (int i = 0; i < 1000; ++i) {
      TypeAt(c_, randomPlaces ? std::uniform_int_distribution<int32_t>(0, c_.Document().NumChars)(rng) : from + i);
      rewritten += c_.LinesRewritten();
    }
    segments = rewritten / 1000.0;
    return Median(timer_.us);
  }

  double loadMs = 0;    // highlighting the whole document once
  double segments = 0;  // segments rewritten per keystroke in the last round

 private:
  TCustomVizodiVidu c_;
  TRunTimer timer_;
};
}  // namespace

int main(int argc, char** argv) {
  const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20;
  // The large document is the small one ten times over, so that typing in the middle of
  // either meets the same lines.
  const std::string small = PerlText(megabytes * 1000 * 1000 / 10);
  std::string big;
  for (int i = 0; i < 10; ++i) big += small;
  TVizodiViduParser parser;
  PerlTables(parser);
  TDocument smallDoc(parser, small), bigDoc(parser, big);
  std::printf("Perl text: %zu MB and %zu MB\n", small.size() / 1000000, big.size() / 1000000);
  std::printf("highlighting everything once: %.1f ms for %zu MB, %.1f ms for %zu MB (%.0f MB/s)\n", smallDoc.loadMs,
              small.size() / 1000000, bigDoc.loadMs, big.size() / 1000000, big.size() / 1e3 / bigDoc.loadMs);
  for (bool random : {false, true}) {
    // Rounds alternate between the documents, so that a busy machine slows both alike; the
    // best round counts.
    double smallUs = 1e9, bigUs = 1e9;
    for (int round = 0; round < 5; ++round) {
      const auto from = static_cast<int32_t>(small.size() / 2 + static_cast<size_t>(round) * 5000);
      smallUs = std::min(smallUs, smallDoc.Typing(random, from, round));
      bigUs = std::min(bigUs, bigDoc.Typing(random, from + static_cast<int32_t>(5 * small.size()), round));
    }
    std::printf("re-highlighting after a typed character %s: %.2f us in %zu MB (%.2f segments), %.2f us in %zu MB "
                "(%.2f segments); ratio %.2f\n",
                random ? "at random places" : "in the middle", smallUs, small.size() / 1000000, smallDoc.segments,
                bigUs, big.size() / 1000000, bigDoc.segments, bigUs / smallUs);
  }
  return 0;
}
