// A write in place begins only once the file's old text is kept safe, in a folder of the
// user's own; a program killed in the middle of it leaves that text, which is offered back
// and removed once used or declined. Without a safe copy there is no write at all.
#include "platform/kept_copies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/kept_copy_offer.h"
#include "platform/scripted_prompter.h"
#include "platform/stream.h"
#include "support/file_faults.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st.st_mode & 07777;
}

void WriteText(const std::string& path, const std::string& text) {
  ReplaceFileFrom(path, [&](TStream& s) { s.WriteBuffer(text); });
}

// Lines of a script: a kill in the middle cuts one of them.
std::string Lines(const char* word, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::string("print \"") + word + " line " + std::to_string(i) + "\\n\";\n";
  return text;
}

// Where a file is written in place, and how the test makes it so.
struct TInPlaceCase {
  const char* what;
  std::string name;
  bool linked;    // a second hard link
  bool readOnly;  // in a folder whose entries may not change
};

std::vector<TInPlaceCase> InPlaceCases() {
  return {
      {"a file with a second link", "linked.pl", true, false},
      {"a file in a read-only folder", "script.pl", false, true},
      {"a 240-byte name with a second link", std::string(237, 'n') + ".pl", true, false},
  };
}
}  // namespace

// Killed in the middle of a write in place, the file is cut; its old text is offered back at
// the next start under the file's name, and put back; the copy then goes. Declined, the copy
// is kept for the user and offered no more. A copy is also
// kept where the folder of earlier versions (/tmp/quillmate-saves-UID) is another user's.
TEST(KeptCopies, AKillDuringAWriteInPlaceLeavesTheOldTextWhichIsOfferedBack) {
  const std::string before = Lines("old", 4000), after = Lines("new", 4000);
  for (const TInPlaceCase& c : InPlaceCases()) {
    for (const TModalResult answer : {mrYes, mrNo}) {
      SCOPED_TRACE(std::string(c.what) + (answer == mrYes ? ", put back" : ", declined"));
      TStateHome state;
      TempDir tmp, dir;
      ScopedEnv env;
      env.Set("XDG_RUNTIME_DIR", std::nullopt).Set("TMPDIR", tmp.path().string());
      if (RunningAsRoot()) {
        fs::create_directory(tmp.file("quillmate-saves-" + std::to_string(::getuid())));
        ASSERT_EQ(::chown(tmp.file("quillmate-saves-" + std::to_string(::getuid())).c_str(), kNobody, kNobody), 0);
      }
      const std::string path = dir.write("work/" + c.name, before);
      if (c.linked) fs::create_hard_link(path, dir.file("other.pl"));
      TReadOnlyFolder readOnly(c.readOnly ? dir.file("work") : dir.path().string());
      ASSERT_TRUE(!c.readOnly || readOnly.Held());

      ASSERT_TRUE(KillInTheMiddleOfASave(path, after));
      const std::string cut = ReadFileNow(path).Bytes;
      ASSERT_NE(cut, before);
      ASSERT_EQ(cut.substr(0, 1000), after.substr(0, 1000)) << "the write was in place";

      TScriptedPrompter prompter;
      prompter.AnswerMessage(answer, KeptCopyQuestion(KeptCopyKey(path)));
      EXPECT_EQ(OfferKeptCopies(prompter, "Quillmate"), answer == mrYes);
      EXPECT_EQ(prompter.Pending(), 0u);
      EXPECT_EQ(ReadFileNow(path).Bytes, answer == mrYes ? before : cut);
      if (c.linked) {
        EXPECT_EQ(dir.read("other.pl"), ReadFileNow(path).Bytes);
      }
      EXPECT_TRUE(LeftCopies().empty());
      EXPECT_EQ(RetiredCopies().size(), answer == mrYes ? 0u : 1u) << "declined, the copy is kept for the user";
      if (answer == mrNo) {
        EXPECT_EQ(ReadFileNow(RetiredCopies()[0]).Bytes, before);
      }
      TScriptedPrompter again;
      EXPECT_FALSE(OfferKeptCopies(again, "Quillmate"));
      EXPECT_TRUE(again.Asked().empty());
    }
  }
}

// The old text is complete in the copy, readable by the user alone, before the first new
// byte goes into the file; while its writer lives the copy is offered to no one; a finished
// write leaves nothing behind.
TEST(KeptCopies, TheCopyIsWholeAndPrivateBeforeTheWriteBegins) {
  TStateHome state;
  TempDir dir;
  const std::string old(1 << 20, 'o');
  const std::string path = dir.write("a.pl", old);
  fs::create_hard_link(path, dir.file("b.pl"));
  int probed = 0;
  SetInPlaceWriteProbe([&](const std::string& file) {
    ++probed;
    EXPECT_EQ(file, path);
    EXPECT_EQ(ReadFileNow(path).Bytes, old) << "nothing written yet";
    EXPECT_EQ(ModeOf(state.Saves()), 0700u);
    ASSERT_EQ(state.Count(), 2u);  // the old bytes and the record of their file
    for (const auto& entry : fs::directory_iterator(state.Saves())) {
      EXPECT_EQ(ModeOf(entry.path().string()), 0600u) << entry.path();
      if (entry.path().extension() == ".old") {
        EXPECT_EQ(ReadFileNow(entry.path().string()).Bytes, old);
      }
    }
    EXPECT_TRUE(LeftCopies().empty()) << "the writer is alive";
  });
  WriteText(path, "new\n");
  SetInPlaceWriteProbe(nullptr);
  EXPECT_EQ(probed, 1);
  EXPECT_EQ(dir.read("b.pl"), "new\n");
  EXPECT_EQ(state.Count(), 0u);
}

// No safe copy, no write in place: the save is refused naming the file and why, and the file
// keeps its text. The folder of the copies taken by another user, or not a folder at all.
TEST(KeptCopies, AWriteInPlaceWithoutASafeCopyIsRefused) {
  struct Case {
    const char* what;
    bool needsRoot;
  } cases[] = {{"the folder of the copies is another user's", true}, {"a file stands where the folder would be", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && !RunningAsRoot()) continue;
    TStateHome state;
    TempDir dir;
    const std::string path = dir.write("a.pl", "old\n");
    fs::create_hard_link(path, dir.file("b.pl"));
    std::string reason;
    if (c.needsRoot) {
      fs::create_directories(state.Saves());
      ASSERT_EQ(::chown(state.Saves().c_str(), kNobody, kNobody), 0);
      reason = KeptCopiesFolder() + ": it belongs to another user";
    } else {
      WriteFileBytes(state.Root() + "/quillmate", "");
      reason = state.Root() + "/quillmate/saves: Not a directory";
    }
    EXPECT_EQ(FailureOf([&] { WriteText(path, "new\n"); }),
              "Cannot write file \"" + path + "\". Its old text could not be kept safe first (" + reason + ")");
    EXPECT_EQ(dir.read("b.pl"), "old\n");
    EXPECT_EQ(dir.read("a.pl"), "old\n");
  }
}

// Only a file with a copy is asked about; two copies of one file (two saves killed in a row)
// are one question, which offers the text from before the first.
TEST(KeptCopies, OneQuestionPerFileOfferingItsOldestText) {
  TStateHome state;
  TempDir dir;
  const std::string a = dir.write("a.pl", "first text\n");
  fs::create_hard_link(a, dir.file("a2.pl"));
  const std::string b = dir.write("b.pl", "b text\n");
  fs::create_hard_link(b, dir.file("b2.pl"));
  ASSERT_TRUE(KillInTheMiddleOfASave(a, Lines("second", 200)));
  const std::string cut = ReadFileNow(a).Bytes;
  ASSERT_TRUE(KillInTheMiddleOfASave(a, Lines("third", 200)));
  ASSERT_TRUE(KillInTheMiddleOfASave(b, Lines("new b", 200)));
  ASSERT_EQ(LeftCopies().size(), 3u);
  ASSERT_EQ(LeftCopies(dir.file("a2.pl")).size(), 0u) << "another name of the file is no key";
  ASSERT_EQ(LeftCopies(a).size(), 2u);

  // Opening a: only a is asked about.
  TScriptedPrompter prompter;
  prompter.AnswerMessage(mrYes, KeptCopyQuestion(KeptCopyKey(a)));
  EXPECT_TRUE(OfferKeptCopies(prompter, "Quillmate", a));
  EXPECT_EQ(dir.read("a.pl"), "first text\n");
  EXPECT_NE(cut, "first text\n");
  ASSERT_EQ(LeftCopies().size(), 1u);
  EXPECT_EQ(LeftCopies()[0].file, KeptCopyKey(b));
}

// A copy that cannot be put back stays, and the user hears where it is.
TEST(KeptCopies, ACopyThatCannotBePutBackStays) {
  TStateHome state;
  TempDir dir;
  const std::string a = dir.write("a.pl", "old\n");
  fs::create_hard_link(a, dir.file("a2.pl"));
  ASSERT_TRUE(KillInTheMiddleOfASave(a, Lines("new", 200)));
  fs::remove(a);
  fs::create_directory(a);
  TScriptedPrompter prompter;
  prompter.AnswerMessage(mrYes).AnswerMessage(mrOk);
  EXPECT_FALSE(OfferKeptCopies(prompter, "Quillmate"));
  ASSERT_EQ(prompter.Messages().size(), 2u);
  const std::string told = prompter.Messages()[1].Text;
  EXPECT_NE(told.find("The old text of " + a + " could not be put back."), std::string::npos) << told;
  EXPECT_NE(told.find("Is a directory"), std::string::npos) << told;
  ASSERT_EQ(LeftCopies().size(), 1u);
  EXPECT_NE(told.find(LeftCopies()[0].copy), std::string::npos) << told;
}

// A save does not follow another user's symbolic link in a sticky folder that everyone may
// write, unless the folder is that user's: the rule the kernel keeps (fs.protected_symlinks)
// where it resolves the link itself.
TEST(KeptCopies, ASaveFollowsNoLinkTheKernelWouldRefuse) {
  if (!RunningAsRoot()) GTEST_SKIP() << "another user's link needs root";
  struct Case {
    const char* what;
    mode_t folderMode;
    uid_t folderOwner;
    bool followed;
  } cases[] = {
      {"a sticky folder everyone may write", 01777, 0, false},
      {"the same folder, the link owner's", 01777, kNobody, true},
      {"a folder that is not sticky", 0777, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string target = dir.write("mine.pl", "my text\n");
    fs::create_directory(dir.file("shared"));
    const std::string link = dir.file("shared/x.pl");
    fs::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(dir.file("shared").c_str(), c.folderOwner, c.folderOwner), 0);
    ::chmod(dir.file("shared").c_str(), c.folderMode);
    const std::string failure = FailureOf([&] { WriteText(link, "theirs\n"); });
    if (c.followed) {
      EXPECT_EQ(failure, "");
      EXPECT_EQ(dir.read("mine.pl"), "theirs\n");
      EXPECT_TRUE(fs::is_symlink(link));
    } else {
      EXPECT_EQ(failure, "Cannot create file \"" + link +
                             "\". It is another user's symbolic link in a folder that everyone may write");
      EXPECT_EQ(dir.read("mine.pl"), "my text\n");
    }
  }
}

namespace {
// What happened to a file after a save of it was killed, and what the next start makes of it.
struct TAfterKillCase {
  const char* what;
  std::function<bool(const std::string& path, const std::string& after)> kill;
  std::function<void(const std::string& path)> then;  // what happens to the file meanwhile
  bool offered;      // the question comes
  size_t retired;    // copies kept for the user
  std::string kept;  // what the file holds then (empty: as the kill left it)
};

bool KillBeforeTheFirstByte(const std::string& path, const std::string& after) {
  TempDir signal;
  const std::string reached = signal.file("reached");
  return KillChildWhen(
      [&] {
        SetInPlaceWriteProbe([&](const std::string&) {
          WriteFileBytes(reached, "");
          for (;;) ::pause();
        });
        ReplaceFileFrom(path, [&](TStream& s) { s.WriteBuffer(after); });
      },
      [&] { return fs::exists(reached); });
}
}  // namespace

// A kept copy is offered only while the file is what the cut write left: a write that put all
// of its text on the disk, or none of it, leaves nothing to offer; a later save of the file
// (whichever program makes it) or another program's change retires the copy, which is kept
// for the user, who is told where, but never offered as the file's text. The default answer
// keeps the file.
TEST(KeptCopies, ACopyIsOfferedOnlyWhileTheFileIsWhatTheCutWriteLeft) {
  const std::string before = Lines("old", 6000), after = Lines("new", 5000), later = Lines("later", 4000);
  const auto cut = [](const std::string& path, const std::string& text) { return KillInTheMiddleOfASave(path, text); };
  const auto written = [](const std::string& path, const std::string& text) {
    return KillDuringASave(path, text, true);
  };
  const std::vector<TAfterKillCase> cases = {
      {"cut in the middle", cut, nullptr, true, 1, ""},
      {"cut after all of the new text", written, nullptr, false, 0, after},
      {"cut before the first new byte", KillBeforeTheFirstByte, nullptr, false, 0, before},
      {"cut, then saved again by a rename", cut, [&](const std::string& p) { WriteFileBytes(p + ".x", later);
                                                                               fs::rename(p + ".x", p); },
       false, 1, later},
      {"cut, then saved again in place", cut, [&](const std::string& p) { WriteText(p, later); }, false, 1, later},
      {"cut, then saved again with the same new text", cut, [&](const std::string& p) { WriteText(p, after); }, false,
       0, after},
      {"cut, then a line appended by another program",
       cut, [&](const std::string& p) { std::ofstream(p, std::ios::app) << "print \"appended\\n\";\n"; }, false, 1, "+"},
      {"cut, then the same size written by another program",
       cut, [&](const std::string& p) {
         std::string text = ReadFileNow(p).Bytes;
         text[text.size() - 2] = '#';
         WriteFileBytes(p, text);
       }, false, 1, "#"},
  };
  for (const TAfterKillCase& c : cases) {
    SCOPED_TRACE(c.what);
    TStateHome state;
    TempDir dir;
    const std::string path = dir.write("work/linked.pl", before);
    fs::create_hard_link(path, dir.file("other.pl"));
    ASSERT_TRUE(c.kill(path, after));
    if (c.then) c.then(path);
    const std::string left = ReadFileNow(path).Bytes;

    TScriptedPrompter prompter;
    if (c.offered) prompter.AnswerMessage(mrNo, KeptCopyQuestion(KeptCopyKey(path)));
    // A copy retired without a question is told where it is kept.
    const bool told = c.retired > 0 && !c.offered;
    if (told) prompter.AnswerMessage(mrOk);
    EXPECT_FALSE(OfferKeptCopies(prompter, "Quillmate"));
    EXPECT_EQ(prompter.Messages().size(), (c.offered ? 1u : 0u) + (told ? 1u : 0u));
    if (told) {
      EXPECT_NE(prompter.Messages().back().Text.find(RetiredCopies().at(0)), std::string::npos);
    }
    if (c.offered) {
      EXPECT_EQ(prompter.Messages()[0].DefaultResult, mrNo) << "the default keeps what is on the disk";
    }
    EXPECT_EQ(ReadFileNow(path).Bytes, left) << "the file is never changed without a Yes";
    if (c.kept == "+" || c.kept == "#") {
      EXPECT_NE(left.find(c.kept == "+" ? "appended" : "#"), std::string::npos);
    } else if (!c.kept.empty()) {
      EXPECT_EQ(left, c.kept);
    }
    EXPECT_TRUE(LeftCopies().empty());
    ASSERT_EQ(RetiredCopies().size(), c.retired);
    if (c.retired) {
      EXPECT_EQ(ReadFileNow(RetiredCopies()[0]).Bytes, before) << "the old text is kept for the user";
    }
    TScriptedPrompter again;
    EXPECT_FALSE(OfferKeptCopies(again, "Quillmate"));
    EXPECT_TRUE(again.Asked().empty());
  }
}

// A copy retired without a question (the file changed since the cut save, or deleted, so that
// the copy is the only old text left) is named to the user: the file, and where the copy is.
TEST(KeptCopies, ACopyRetiredWithoutAQuestionIsToldWhereItIsKept) {
  const std::string before = Lines("old", 2000), after = Lines("new", 2000);
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> then;
    const char* said;
  };
  const Case cases[] = {
      {"deleted by another program", [](const std::string& p) { fs::remove(p); }, " no longer exists."},
      {"a line appended by another program",
       [](const std::string& p) { std::ofstream(p, std::ios::app) << "print \"appended\\n\";\n"; },
       " was changed since a save of it was cut off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TStateHome state;
    TempDir dir;
    const std::string path = dir.write("work/linked.pl", before);
    fs::create_hard_link(path, dir.file("other.pl"));
    ASSERT_TRUE(KillInTheMiddleOfASave(path, after));
    c.then(path);
    TScriptedPrompter prompter;
    prompter.AnswerMessage(mrOk);
    EXPECT_FALSE(OfferKeptCopies(prompter, "Quillmate"));
    EXPECT_EQ(prompter.Pending(), 0u);
    ASSERT_EQ(RetiredCopies().size(), 1u);
    const std::string kept = RetiredCopies()[0];
    EXPECT_EQ(ReadFileNow(kept).Bytes, before);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    const TMessageBoxRequest told = prompter.Messages()[0];
    EXPECT_EQ(told.Caption, "Quillmate");
    EXPECT_EQ(told.Buttons, mbOKOnly);
    EXPECT_EQ(told.Text.find(KeptCopyKey(path) + c.said), 0u) << told.Text;
    EXPECT_NE(told.Text.find("\n" + kept + "\n"), std::string::npos) << told.Text;
    EXPECT_NE(told.Text.find("removed after 30 days"), std::string::npos) << told.Text;
    // Told once: the next start asks and tells nothing.
    TScriptedPrompter again;
    EXPECT_FALSE(OfferKeptCopies(again, "Quillmate"));
    EXPECT_TRUE(again.Asked().empty());
  }
}

// The retired copies do not pile up: at a start, those retired more than 30 days ago go, and
// the oldest while all of them hold more than 256 MB; the newest stays whatever its size.
TEST(KeptCopies, RetiredCopiesGoPastTheirAgeOrTheirTotalSize) {
  struct TRetired {
    std::string name;
    off_t size;
    int hoursAgo;
  };
  struct Case {
    const char* what;
    std::vector<TRetired> copies;
    std::vector<std::string> stay;
  };
  constexpr off_t MB = 1 << 20;
  const Case cases[] = {
      {"ten of 40 MB and an old small one",
       {{"c0", 40 * MB, 0}, {"c1", 40 * MB, 1}, {"c2", 40 * MB, 2}, {"c3", 40 * MB, 3}, {"c4", 40 * MB, 4},
        {"c5", 40 * MB, 5}, {"c6", 40 * MB, 6}, {"c7", 40 * MB, 7}, {"c8", 40 * MB, 8}, {"c9", 40 * MB, 9},
        {"old", 100, 31 * 24}},
       {"c0", "c1", "c2", "c3", "c4", "c5"}},
      {"a newest one larger than the bound", {{"huge", 300 * MB, 0}, {"small", MB, 2}}, {"huge"}},
      {"a month old, alone", {{"alone", 100, 31 * 24}}, {}},
      {"within both bounds", {{"a", MB, 0}, {"b", MB, 29 * 24}}, {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TStateHome state;
    const std::string folder = KeptCopiesFolder();
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    const auto now = fs::file_time_type::clock::now();
    for (const TRetired& r : c.copies) {
      const std::string bytes = folder + r.name + ".kept";
      WriteFileBytes(bytes, "");
      ASSERT_EQ(::truncate(bytes.c_str(), r.size), 0);  // sparse: the size is what counts
      WriteFileBytes(folder + r.name + ".kept-path", std::string("/work/x.pl") + '\0');
      fs::last_write_time(bytes, now - std::chrono::hours(r.hoursAgo) - std::chrono::minutes(1));
    }
    TScriptedPrompter prompter;
    EXPECT_FALSE(OfferKeptCopies(prompter, "Quillmate"));
    EXPECT_TRUE(prompter.Asked().empty());
    std::vector<std::string> stay;
    for (const std::string& copy : RetiredCopies()) stay.push_back(fs::path(copy).stem().string());
    EXPECT_EQ(stay, c.stay);
    // Each copy goes with its record.
    EXPECT_EQ(state.Count(), 2 * c.stay.size());
  }
}
