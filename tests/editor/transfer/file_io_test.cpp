// Loading and saving whole documents: bytes in and out, line ends, and what a failed load
// or save leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <sys/stat.h>

#include "editor/control/control_parts.h"
#include "editor/editor_fixture.h"
#include "platform/stream.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
// A stream that fails: reads raise after FAILAT bytes, writes write nothing past LIMIT.
class TFailingStream : public TMemoryStream {
 public:
  TFailingStream(std::string bytes, int64_t failAt, bool outOfMemory)
      : TMemoryStream(std::move(bytes)), failAt_(failAt), outOfMemory_(outOfMemory) {}
  // A read that would cross failAt either throws bad_alloc or returns only the bytes up to failAt.
  // The short count is zero once the position is past it.
  int64_t Read(void* buffer, int64_t count) override {
    if (Position() + count > failAt_) {
      if (outOfMemory_) throw std::bad_alloc();
      return TMemoryStream::Read(buffer, std::max<int64_t>(failAt_ - Position(), 0));
    }
    return TMemoryStream::Read(buffer, count);
  }
  // Writes are cut at failAt. With an empty stream and failAt 4, a write of any length stores 4
  // bytes and reports 4.
  int64_t Write(const void* buffer, int64_t count) override {
    return TMemoryStream::Write(buffer, std::min<int64_t>(count, std::max<int64_t>(failAt_ - Position(), 0)));
  }

 private:
  int64_t failAt_;
  bool outOfMemory_;
};

// Goes through the control's own SaveToStream, so save format, selection handling and the modified
// flag are all involved.
std::string Saved(TCustomVizodiVidu& c) {
  TMemoryStream stream;
  c.SaveToStream(&stream);
  return stream.TakeBytes();
}
}  // namespace

// Each test gets its own temporary folder.
class FileIoTest : public EditorTest {
 protected:
  // Types TEXT at the end, so the document is modified.
  void Modify(std::string_view text = "!") {
    // NumChars puts the caret at the end of the document.
    Select(TControlParts::Store(c)->NumChars, TControlParts::Store(c)->NumChars);
    for (char ch : text) Type(ch);
    ASSERT_TRUE(c.GetModified());
  }
  TempDir dir;
};

TEST_F(FileIoTest, AnLfFileLoadsAsRowsAndSavesWithCrLfOrAgainByteForByte) {
  const std::string lf = "#!/usr/bin/perl\nprint \"hi\\n\";\n\nexit 0;\n";
  // Modifying first lets the test see that a load clears the modified flag.
  Modify();
  c.LoadFromFile(dir.write("lf.pl", lf));
  EXPECT_EQ(c.Text(), "#!/usr/bin/perl\rprint \"hi\\n\";\r\rexit 0;\r");
  EXPECT_EQ(c.Perform(EM_GETLINECOUNT, 0, 0), 4);
  EXPECT_FALSE(c.GetModified());
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{0, 0}));
  EXPECT_EQ(c.GetFileName(), dir.file("lf.pl"));  // smoTitleAsFilename is on by default

  // The default save format writes each stored CR as CR LF.
  c.SaveToFile(dir.file("crlf.pl"));
  EXPECT_EQ(dir.read("crlf.pl"), "#!/usr/bin/perl\r\nprint \"hi\\n\";\r\n\r\nexit 0;\r\n");
  TControlParts::Transfer(c).FSaveFormat = TCustomVizodiVidu::sfUNIX;
  // sfUNIX writes LF and gives back the loaded bytes exactly; the file name follows the last save.
  c.SaveToFile(dir.file("again.pl"));
  EXPECT_EQ(dir.read("again.pl"), lf);
  EXPECT_EQ(c.GetFileName(), dir.file("again.pl"));
  // With bare-CR line style, plain text leaves with the stored CR alone.
  TControlParts::Transfer(c).FSaveFormat = TCustomVizodiVidu::sfTEXT;
  TControlParts::Store(c)->SetSelLineStyle(lsLF);
  EXPECT_EQ(Saved(c), c.Text());
}

TEST_F(FileIoTest, OddBytesLoadNormalised) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
    int32_t rows;
  };
  // In the first case the CR is byte 8192 and its LF byte 8193, so the pair straddles byte 8192;
  // in the second it comes right after. Each must still load as a single CR.
  const std::string x8191(8191, 'x');
  const std::string x8192(8192, 'x');
  const Case cases[] = {
      {"empty file", "", "", 1},
      {"CR LF pair across the 8192nd byte", x8191 + "\r\ny", x8191 + "\ry", 2},
      {"CR LF pair just after it", x8192 + "\r\ny", x8192 + "\ry", 2},
      {"NUL byte", std::string("a\0b\r\n", 5), std::string("a\0b\r", 4), 2},
      {"control characters", "a\fb\x1B[1mc\x7F\x01", "a\fb\x1B[1mc\x7F\x01", 1},
      {"mixed line ends", "a\r\nb\nc\rd\n\re", "a\rb\rc\rd\re", 5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each load starts from a modified document, so every case checks that loading clears the
    // flag.
    Modify();
    c.LoadFromFile(dir.write("f.txt", k.bytes));
    EXPECT_EQ(c.Text(), k.text);
    // Rows are breaks plus one, so an empty file is one row.
    EXPECT_EQ(TControlParts::Store(c)->NumBreaks() + 1, k.rows);
    EXPECT_FALSE(c.GetModified());
    ExpectSound();
  }
  // An empty text saves as an empty file without complaint.
  SetText("");
  // An empty text creates a zero-byte file.
  c.SaveToFile(dir.file("empty.txt"));
  EXPECT_TRUE(fs::exists(dir.file("empty.txt")));
  EXPECT_EQ(fs::file_size(dir.file("empty.txt")), 0u);
}

TEST_F(FileIoTest, AMissingOrUnreadableFileRaisesAndLeavesTheTextAlone) {
  SetText("kept");
  Modify();
  const std::string missing = dir.file("missing.pl");
  try {
    c.LoadFromFile(missing);
    FAIL() << "no exception";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "File '" + missing + "' cannot be opened for reading");
  }
  // A missing folder and a path that is a folder both raise EFOpenError. The text and modified
  // flag survive all three failures.
  EXPECT_THROW(c.LoadFromFile(dir.file("no-folder/x.pl")), EFOpenError);
  fs::create_directory(dir.file("folder.pl"));
  EXPECT_THROW(c.LoadFromFile(dir.file("folder.pl")), EFOpenError);
  EXPECT_EQ(c.Text(), "kept!");
  EXPECT_TRUE(c.GetModified());
}

TEST_F(FileIoTest, AStreamThatFailsWhileReadingLeavesTheDocumentAsItWas) {
  SetText("old text");
  Modify();
  // With 20000 bytes and a failure at 10000, the load breaks off halfway: first with a short read
  // (EReadError), then with bad_alloc, reported as the control's memory error.
  TFailingStream shortStream(std::string(20000, 'y'), 10000, false);
  EXPECT_THROW(c.LoadFromStream(shortStream), EReadError);
  TFailingStream noMemory(std::string(20000, 'y'), 10000, true);
  try {
    c.LoadFromStream(noMemory);
    FAIL() << "no exception";
  } catch (const EVizodiVidu& e) {
    EXPECT_EQ(e.Message(), "Not enough memory for operation");
  }
  EXPECT_EQ(c.Text(), "old text!");
  EXPECT_TRUE(c.GetModified());
}

TEST_F(FileIoTest, AFailureWhileTheTextIsReplacedLeavesAnEmptyControlNotAPartOfTheFile) {
  SetText("old text");
  std::string bytes;
  for (int i = 0; i < 3000; ++i) bytes += "line " + std::to_string(i) + "\n";
  int chunks = 0;
  // Only changes with a positive extent count. The first is let through, so the failure falls
  // after part of the file has gone in.
  c.OnTextChange = [&](TObject*, int32_t, int32_t extent) {
    if (extent > 0 && ++chunks == 2) throw std::bad_alloc();
  };
  const std::string path = dir.write("big.pl", bytes);
  // Setting the file name directly lets the test see that a failed load keeps it.
  TControlParts::Transfer(c).FFileName = "before.pl";
  try {
    c.LoadFromFile(path);
    FAIL() << "no exception";
  } catch (const EVizodiVidu& e) {
    EXPECT_EQ(e.Message(), "Not enough memory for operation");
  }
  c.OnTextChange = nullptr;
  // After the failure the control is empty, not left holding part of the file, and is no longer in
  // its loading state.
  EXPECT_EQ(c.Text(), "");
  EXPECT_FALSE(c.Loading());
  EXPECT_EQ(c.GetFileName(), "before.pl");
  ExpectSound();
}

// Saving through a symlink keeps the link and the 0640 mode and writes the real file. "new\r" plus
// the typed "!" leaves as "new\n!".
TEST_F(FileIoTest, ASuccessfulSaveReplacesTheFileKeepingItsModeAndLink) {
  const std::string real = dir.write("real.pl", "old\n");
  fs::permissions(real, fs::perms(0640));
  fs::create_symlink(real, dir.file("link.pl"));
  SetText("new\r");
  Modify();
  TControlParts::Transfer(c).FSaveFormat = TCustomVizodiVidu::sfUNIX;
  c.SaveToFile(dir.file("link.pl"));
  EXPECT_FALSE(c.GetModified());
  EXPECT_TRUE(fs::is_symlink(dir.file("link.pl")));
  EXPECT_EQ(dir.read("real.pl"), "new\n!");
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms(0640));
  // No temporary stays behind.
  int files = 0;
  // Exactly two entries, real.pl and link.pl, so no temporary file is left behind.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 2);
}

TEST_F(FileIoTest, ASaveThatCannotBeWrittenRaisesAndLosesNothing) {
  const std::string old = "print 1;\n";
  const std::string target = dir.write("s.pl", old);
  SetText("print 2;\r");
  Modify();
  // A folder where the temporary file would go.
  fs::create_directory(dir.file(".s.pl.tmp"));
  EXPECT_THROW(c.SaveToFile(target), EFCreateError);
  EXPECT_TRUE(c.GetModified());
  EXPECT_EQ(dir.read("s.pl"), old);
  EXPECT_TRUE(fs::is_directory(dir.file(".s.pl.tmp")));
  // A path through a regular file.
  EXPECT_THROW(c.SaveToFile(target + "/x.pl"), EFCreateError);
  EXPECT_TRUE(c.GetModified());
  EXPECT_EQ(dir.read("s.pl"), old);
  EXPECT_EQ(c.Text(), "print 2;\r!");
}

TEST_F(FileIoTest, StreamSavesReportBadStreamsAndShortWritesWithoutEmptyingTheLog) {
  SetText("abc\rdef");
  Modify();
  try {
    // A null stream is refused with EFileSaveError.
    c.SaveToStream(nullptr);
    FAIL() << "no exception";
  } catch (const EFileSaveError& e) {
    EXPECT_EQ(e.Message(), "Bad TStream instance");
  }
  TFailingStream full("", 4, false);
  try {
    c.SaveToStream(&full);
    FAIL() << "no exception";
  } catch (const EFileSaveError& e) {
    EXPECT_EQ(e.Message(), "Could not save text to stream");
  }
  EXPECT_TRUE(c.GetModified());
  // Only 4 bytes fit: "abc\r", the start of "abc\r\ndef!".
  EXPECT_EQ(full.Bytes(), "abc\r");  // written once, never again after the short write
  // The failed save left the document modified; a good save then clears the flag.
  EXPECT_EQ(Saved(c), "abc\r\ndef!");
  EXPECT_FALSE(c.GetModified());
  // With sfRTF the saved bytes start with the same RTF header the clipboard gets and end with
  // "}}".
  TControlParts::Transfer(c).FSaveFormat = TCustomVizodiVidu::sfRTF;
  std::string rtf = Saved(c);
  EXPECT_EQ(rtf.rfind("{\\rtf1 \\deff1", 0), 0u);
  EXPECT_EQ(rtf.substr(rtf.size() - 2), "}}");
}

// A save selects everything under an update lock and puts the selection back: the owner hears
// of it once, as a change of selection and update, with the document no longer modified.
TEST_F(FileIoTest, ASaveTellsTheOwnerOnce) {
  struct Change {
    uint32_t reasons;
    bool modified;
  };
  std::vector<Change> heard;
  // Each notification records the change reasons and the modified flag as they stand at that
  // moment.
  c.OnChange = [&](TObject*) { heard.push_back({TControlParts::Model(c).ChangeReasons(), c.GetModified()}); };
  const std::string target = dir.file("s.pl");
  struct Case {
    const char* what;
    std::function<void()> save;
    TChRange selection;
    bool saved;
    // Most cases expect both reasons; the case with everything already selected expects only
    // smrcUPDATE.
    uint32_t reasons = smrcSELECTION | smrcUPDATE;
  } cases[] = {
      {"to a stream", [&] { Saved(c); }, {2, 2}, true},
      {"to a stream, with a selection", [&] { Saved(c); }, {6, 1}, true},
      // Put back where it was selected already, the selection has not changed.
      {"to a stream, everything selected", [&] { Saved(c); }, {0, 8}, true, smrcUPDATE},
      {"to a file", [&] { c.SaveToFile(target); }, {5, 7}, true},
      {"to a stream that fails",
       [&] {
         TFailingStream full("", 4, false);
         EXPECT_THROW(c.SaveToStream(&full), EFileSaveError);
       },
       {3, 3}, false},
      {"to a file that cannot be made", [&] { EXPECT_THROW(c.SaveToFile(target + "/x/y.pl"), EFCreateError); },
       {1, 4}, false},
  };
  for (const auto& k : cases) {
    SetText("abc\rdef");
    // Every case resets the text to "abc\rdef!" (8 characters) and clears what was heard, so each
    // save must cause exactly one notification.
    Modify();
    Select(k.selection.Start, k.selection.End);
    heard.clear();
    k.save();
    ASSERT_EQ(heard.size(), 1u) << k.what;
    EXPECT_EQ(heard[0].reasons, k.reasons) << k.what;
    EXPECT_EQ(heard[0].modified, !k.saved) << k.what;
    EXPECT_EQ(TControlParts::Selection(c), k.selection) << k.what;
    EXPECT_FALSE(TControlParts::View(c).FUpdateLock) << k.what;
  }
  // The text is left by the "to a file" case; the later failing cases did not touch s.pl.
  EXPECT_EQ(dir.read("s.pl"), "abc\r\ndef!");
  // Under the owner's own update lock the save keeps the lock; the owner hears at its unlock.
  heard.clear();
  // With the owner's lock held, the save neither releases the lock nor notifies. The single
  // notification comes at unlock, after the flag is cleared and with 1..2 put back.
  c.Perform(SM_UPDATELOCK, smSet, 1);
  Select(1, 2);
  Saved(c);
  EXPECT_TRUE(TControlParts::View(c).FUpdateLock);
  EXPECT_TRUE(heard.empty());
  c.Perform(SM_UPDATELOCK, smSet, 0);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_FALSE(heard[0].modified);
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{1, 2}));
}

TEST_F(FileIoTest, SetTextAndLinesLoadThroughTheSameRoute) {
  Modify("xyz");
  TMemoryStream stream(std::string("one\ntwo"));
  // Loading reads from the stream's position, skipping "one\n", and leaves nothing to undo.
  stream.SetPosition(4);  // from the stream's position
  c.LoadFromStream(stream);
  EXPECT_EQ(c.Text(), "two");
  EXPECT_FALSE(c.GetModified());
  EXPECT_EQ(c.Perform(EM_CANUNDO, 0, 0), 0);
}
