// Keyword matching as the lexer does it: the Perl keyword trie (the 226 reserved words and
// functions plus the quote and variable starters) tried at every position of 1 MB of Perl
// text in an editor's document, through the lexer stream, in characters per second, against a plain walk of the same stream and against
// hashing each identifier into a set of the same words, measured in the same run. Reports the
// heap allocations made while matching, which must be none.
//   keyword_match_bench [repetitions]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <unordered_set>

#include "allocation_count.h"
#include "base/keywords.h"
#include "bench_support.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/document/ed_stream.h"

namespace {
const char* const kPerlWords =
    "STDERR STDIN STDOUT $ENV if unless while until else elsif continue for foreach lt gt le ge eq ne cmp not and "
    "or xor abs accept alarm atan2 bind binmode bless caller chdir chmod chomp chop chown chr chroot close closedir "
    "connect cos crypt dbmclose dbmopen defined delete die do dump each endgrent endhostent endnetent endprotoent "
    "endpwent endservent eof eval exec exists exit exp fcntl fileno flock fork format formline getc getgrent "
    "getgrgid getgrnam gethostbyaddr gethostbyname gethostent getlogin getnetbyaddr getnetbyname getnetent "
    "getpeername getpgrp getppid getpriority getprotobyname getprotobynumber getprotoent getpwent getpwnam "
    "getpwuid getservbyname getservbyport getservent getsockname getsockopt glob gmtime goto grep hex import index "
    "int ioctl join keys kill last lc lcfirst length link listen local localtime log lstat map mkdir msgctl msgget "
    "msgrcv msgsnd my next no oct open opendir ord our pack package pipe pop pos print printf prototype push "
    "quotemeta rand read readdir readline readlink readpipe recv redo ref rename require reset return reverse "
    "rewinddir rindex rmdir scalar seek seekdir select semctl semget semop send setgrent sethostent setnetent "
    "setpgrp setpriority setprotoent setpwent setservent setsockopt shift shmctl shmget shmread shmwrite shutdown "
    "sin sleep socket socketpair sort splice split sprintf sqrt srand stat study sub substr symlink syscall sysopen "
    "sysread system syswrite tell telldir tie tied time times truncate uc ucfirst umask undef unlink unpack unshift "
    "untie use utime values vec wait waitpid wantarray warn write";

// Every character once through the stream protocol, as the matcher reads it.
[[gnu::noinline]] unsigned Walk(TCustomEdStream& s, int32_t end) {
  unsigned sum = 0;
  while (s.GetYYpos() < end) {
    sum += static_cast<uint8_t>(s.GetYYchar());
    s.yyadvance();
  }
  return sum;
}

bool IsIdentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
}  // namespace

int main(int argc, char** argv) {
  const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  std::string text = PerlText(1 << 20);
  for (char& c : text)
    if (c == '\n') c = '\r';  // the editor's line end
  TCustomVizodiVidu editor;
  editor.BeginLoading();
  editor.DoReplaceSel(text);
  editor.EndLoading();
  text = editor.Text();  // as the document holds it

  const TStateSet state0 = TSet256::Of({0});
  TSM_CharGroup wordEnd, any;
  int pos = 1;
  TSM_CharGroup_SetFromString("[^0-9A-Z_a-z]", pos, wordEnd);
  TSyntaxKeywords trie;
  for (auto [word, code] : {std::pair{"/", 16}, {"m", 18}, {"s", 17}, {"y", 19}, {"t", 20}, {"q", 21}, {"$", 10},
                            {"@", 11}, {"%", 12}, {"#", 1}, {"//'", 24}})
    trie.Add(word, true, code, state0, any);
  TSM_CharGroup hex;
  pos = 1;
  TSM_CharGroup_SetFromString("[Xx]", pos, hex);
  trie.Add("0", true, 15, state0, hex);
  std::unordered_set<std::string> words;
  std::istringstream list(kPerlWords);
  for (std::string w; list >> w;) {
    trie.Add(w, true, 14, state0, wordEnd);
    words.insert(w);
  }
  trie.CurrentStates = state0;
  std::printf("trie of %zu words, %zu of code 14\n", trie.Words().size(), words.size());

  const int32_t end = static_cast<int32_t>(text.size());
  size_t found = 0;
  const double match = Best(reps, [&] {
    TEdStream s(&editor.Document());
    s.UseBuffer(editor.Document().FirstLine(), 0, 0);
    found = 0;
    int32_t seg, start, length;
    counting = true;
    while (s.GetYYpos() < end)
      if (trie.MatchStream(s, true, true, seg, start, length)) ++found;
    counting = false;
  });
  const double walk = Best(reps, [&] {
    TEdStream s(&editor.Document());
    s.UseBuffer(editor.Document().FirstLine(), 0, 0);
    if (Walk(s, end) == 1) std::puts("");
  });
  size_t hashed = 0;
  const double hash = Best(reps, [&] {
    hashed = 0;
    std::string ident;
    for (int32_t i = 0; i < end;) {
      if (!IsIdentChar(text[static_cast<size_t>(i)])) {
        ++i;
        continue;
      }
      ident.clear();
      while (i < end && IsIdentChar(text[static_cast<size_t>(i)])) ident.push_back(text[static_cast<size_t>(i++)]);
      hashed += words.count(ident);
    }
  });

  const double chars = static_cast<double>(text.size());
  std::printf("keyword matching: %.1f M chars/s (%zu matches)\n", chars / match / 1e6, found);
  std::printf("plain stream walk: %.1f M chars/s; matching costs %.2f x the walk\n", chars / walk / 1e6, match / walk);
  std::printf("identifier hashing: %.1f M chars/s (%zu words); matching costs %.2f x the hashing\n",
              chars / hash / 1e6, hashed, match / hash);
  std::printf("heap allocations while matching: %zu\n", allocations);
  return allocations == 0 ? 0 : 1;
}
