/*
 * Tests how a project file loads and saves a script's settings, modules, watches, form fields,
 * mail records and saved form inputs. Most tests run through ProjectFixture, which owns a fresh
 * temp directory and an IDE state whose sections the project fills. A typical test writes an ini
 * text, loads it, checks the project fields and tables, saves, and reads the keys or raw bytes
 * back. Tests that set filePath themselves and call project.Save skip the fixture's Load/Save
 * helpers, so they save over whatever the previous Load left in the state. The last tests check
 * the free functions that derive project and mail body paths, detect clashes with open files, and
 * encode values and keys.
 */
#include "ide/documents/project_file.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <vector>

#include "cgi/mail/email_rec.h"
#include "cgi/form/form_field_table.h"
#include "ide/state/ide_state.h"
#include "platform/atomic_file.h"
#include "platform/profile.h"
#include "project_fixture.h"
#include "support/other_user.h"
#include "support/temp_dir.h"

namespace {

// Mixes the gtest base with ProjectData, so each test reaches project, fields, mails, watches and
// the Load/Save helpers directly, while dir gives each test an empty temp directory.
struct ProjectFixture : ::testing::Test, ProjectData {
  TempDir dir;
};

// Every section and key of a project, as the ini engine reads them back.
using Dump = std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>;
// Reads every section and key back through TProfileFile and sorts both levels, so two files
// compare equal when they hold the same keys and values in any order; the 100000 limit keeps long
// values from being cut during the comparison.
Dump DumpProject(const std::string& path) {
  TProfileFile f(path);
  Dump d;
  for (const std::string& s : f.ReadSections()) {
    std::vector<std::pair<std::string, std::string>> keys;
    for (const std::string& k : f.ReadKeys(s)) keys.emplace_back(k, f.ReadString(s, k, "", 100000));
    std::sort(keys.begin(), keys.end());
    d.emplace_back(s, keys);
  }
  // Sorting the sections makes the comparison independent of the order in which Save writes them,
  // for example Fields going last.
  std::sort(d.begin(), d.end());
  return d;
}

// One key for each setting the loader reads. $mail's type=-2 is what loads as ftHidden, mail m1
// has no side file so its body loads as absent, and the INPUTS note value starts with the encoding
// marker and decodes to "two\r\nlines".
const char* const kEverySection =
    "[Settings]\nscript=/w/main.pl\nexec_dir=/w/run\nargs=-v x\npathinfo=/a/b\nchainto=/w/next.cgi\n"
    "itype=2\nbrwstest=1\nbrwtst_path=/w/form.htm\n"
    "[Modules]\n0=/w/lib/A.pm\n1=/w/lib/B.pm\n"
    "[Watches]\n1=$x\n2=@list\n"
    "[Fields]\n0=$name\n1=$mail\n"
    "[$name]\nc=1\nl=2\nmxl=20\nfname=name\nb1=a\nb2=z\ne=Name missing\ndef=Joe\ncom=who\nopts=a!#!b!#!\n"
    "type=0\nvalid=1\nbok=0\n"
    "[$mail]\nc=2\nl=0\nmxl=0\nfname=mail\nb1=\nb2=\ne=\ndef=\ncom=\nopts=\ntype=-2\nvalid=1\nbok=1\n"
    "[Wizard]\nform=/w/f.htm\nerrout=/w/e.htm\ndout=/w/d.htm\nrout=http://x/\nparse=1\nout=1\ndolog=1\n"
    "logrepnl=0\nlogfile=my.log\nlogrec=[$name]\nnlchar=|\nlogdelim=1\n"
    "[m0]\nto=a@x\nfrom=b@x\ncc=c@x\nbc=d@x\nsub=Hi\nc=$x > 1\nuc=1\nen=1\n"
    "[m1]\nto=[$mail]\nfrom=me@x\ncc=\nbc=\nsub=\nc=\nuc=0\nen=0\n"
    "[INPUTS]\nname=Joe\nmail=\nnote=\\qm\\two\\r\\nlines\n";

TEST_F(ProjectFixture, EverySectionRoundTripsKeyForKey) {
  // in.m0 beside in.qmp is read as the body of mail 0, following the naming MailBodyPath gives.
  std::string in = dir.write("in.qmp", kEverySection);
  dir.write("in.m0", "Dear $name,\r\nthanks.");
  // Load returns an empty string on success; the failure tests below show it returning a message
  // that names the path instead.
  EXPECT_EQ(Load(in), "");
  EXPECT_EQ(state->project.mainScriptPath, "/w/main.pl");
  EXPECT_EQ(project.modules, (std::vector<std::string>{"/w/lib/A.pm", "/w/lib/B.pm"}));
  EXPECT_EQ(watches.Expressions(), (std::vector<std::string>{"$x", "@list"}));
  ASSERT_EQ(fields.Count(), 2);
  EXPECT_EQ(fields.At(1).type, ftHidden);
  ASSERT_EQ(mails.Count(), 2);
  EXPECT_EQ(mails.At(0).body, std::string("Dear $name,\r\nthanks."));
  EXPECT_FALSE(mails.At(1).body.has_value());
  // A chainto set to a real path enables chain go, while the default "<not specified>" does not.
  EXPECT_TRUE(project.ChainGoEnabled());
  EXPECT_EQ(project.inputs, (std::vector<std::pair<std::string, std::string>>{
                                {"name", "Joe"}, {"mail", ""}, {"note", "two\r\nlines"}}));

  // Saving to a new path writes everything there, so out.qmp must match the input key for key, and
  // out.m1 must not appear because mail 1 has no body.
  state->project.filePath = dir.file("out.qmp");
  ASSERT_TRUE(project.Save(state->sections));
  EXPECT_EQ(DumpProject(dir.file("out.qmp")), DumpProject(in));
  EXPECT_EQ(dir.read("out.m0"), "Dear $name,\r\nthanks.");
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.m1")));
}

// A run's values go into the record by field name (names match as the file's keys do); the
// values of other fields stay, a missing one is not an empty one.
TEST_F(ProjectFixture, TheFormsSavedValuesAreKeptByName) {
  // SavedInput matches keys case-insensitively, so "NAME" finds the stored "Name".
  Load(dir.write("i.qmp", "[INPUTS]\nName=Joe\nold=kept\nempty=\n"));
  EXPECT_EQ(project.SavedInput("NAME"), "Joe");
  EXPECT_EQ(project.SavedInput("empty"), "");
  // A key absent from INPUTS gives nullopt, while a present key with an empty value gives "".
  EXPECT_EQ(project.SavedInput("none"), std::nullopt);
  // SetInputs keeps the stored spelling of a matched key ("Name"), leaves keys the run did not
  // give, appends new names at the end, and cuts the 600-character value to 499.
  project.SetInputs({{"name", "Ann"}, {"new", std::string(600, 'v')}});
  EXPECT_EQ(project.inputs, (std::vector<std::pair<std::string, std::string>>{
                                {"Name", "Ann"}, {"old", "kept"}, {"empty", ""}, {"new", std::string(499, 'v')}}));
  ASSERT_TRUE(project.Save(state->sections));
  Load(dir.file("i.qmp"));
  EXPECT_EQ(project.SavedInput("name"), "Ann");
  EXPECT_EQ(project.SavedInput("old"), "kept");
  EXPECT_EQ(project.SavedInput("new"), std::string(499, 'v'));
}

TEST_F(ProjectFixture, MissingKeysTakeTheirDefaults) {
  // A project path with no file behind it loads with no message and leaves every setting at its
  // default.
  EXPECT_EQ(Load(dir.file("none.qmp")), "");
  EXPECT_EQ(project.chainTo, "<not specified>");
  EXPECT_FALSE(project.ChainGoEnabled());
  EXPECT_EQ(project.brwtstPath, "*.htm");
  // The defaults of TWizardSettings include the log file log.txt, a blank nlchar and logrepnl 1.
  EXPECT_EQ(project.wizard, TWizardSettings());
  EXPECT_EQ(project.wizard.logfile, "log.txt");
  EXPECT_EQ(project.wizard.nlchar, " ");
  EXPECT_EQ(project.wizard.logrepnl, 1);
  EXPECT_EQ(fields.Count(), 0);
  EXPECT_EQ(mails.Count(), 0);
}

// Numbered lists are read from 0 up to the first missing index, so with 0 and 2 present only entry
// 0 loads, for fields, mails and modules alike.
TEST_F(ProjectFixture, ListsEndAtTheFirstGap) {
  std::string p = dir.write("gap.qmp",
                            "[Fields]\n0=$a\n2=$c\n[$a]\ntype=0\n[$c]\ntype=0\n"
                            "[m0]\nto=x@y\n[m2]\nto=z@y\n[Modules]\n0=/m.pm\n2=/n.pm\n");
  Load(p);
  EXPECT_EQ(fields.Count(), 1);
  EXPECT_EQ(mails.Count(), 1);
  EXPECT_EQ(project.modules.size(), 1u);
}

// A field section with only l and type set shows how the loader fills the keys that are missing.
TEST_F(ProjectFixture, FieldRulesOfTheSection) {
  std::string p = dir.write("r.qmp", "[Fields]\n0=$first_name\n[$first_name]\nl=3\ntype=0\n");
  Load(p);
  ASSERT_EQ(fields.Count(), 1);
  EXPECT_EQ(fields.At(0).maxLength, 3);  // mxl missing (-1): the value of l
  EXPECT_EQ(fields.At(0).fieldName, "first_name");  // empty fname: perlName without "$"
}

// Every load reads the watches and every save writes them: a save never drops them, and an
// emptied list empties the section.
TEST_F(ProjectFixture, EveryLoadAndSaveKeepsTheWatches) {
  // Watches are numbered from 1, unlike the 0-based fields, mails and modules.
  std::string p = dir.write("w.qmp", "[Watches]\n1=$x\n");
  Load(p);
  EXPECT_EQ(watches.Expressions(), (std::vector<std::string>{"$x"}));
  ASSERT_TRUE(project.Save(state->sections));
  EXPECT_EQ(TProfileFile(p).ReadString("Watches", "1", "", 300), "$x");

  watches.SetExpressions({"$y", "%h"});
  ASSERT_TRUE(project.Save(state->sections));
  // Clearing the list in memory before the Load proves that $y and %h come back from the file.
  watches.SetExpressions({});
  Load(p);
  EXPECT_EQ(watches.Expressions(), (std::vector<std::string>{"$y", "%h"}));

  // Saving an empty list must remove the old keys, or the next Load would bring $y and %h back.
  watches.SetExpressions({});
  ASSERT_TRUE(project.Save(state->sections));
  Load(p);
  EXPECT_EQ(watches.Count(), 0);
}

TEST_F(ProjectFixture, SaveWithoutAProjectPathWritesNothing) {
  // An empty path and a path not ending in .qmp both return true and write nothing; the extension
  // check ignores case, because UPPER.QMP is written.
  state->project.filePath = "";
  EXPECT_TRUE(project.Save(state->sections));
  state->project.filePath = dir.file("script.txt");
  EXPECT_TRUE(project.Save(state->sections));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  state->project.filePath = dir.file("UPPER.QMP");
  EXPECT_TRUE(project.Save(state->sections));
  EXPECT_TRUE(std::filesystem::exists(dir.file("UPPER.QMP")));
}

TEST_F(ProjectFixture, FourThousandFieldsAndAHiddenOneComeBack) {
  // Fills the table to kMaxProjectFields with entry 7 hidden; the Append after the loop goes past
  // that limit.
  for (int i = 0; i < kMaxProjectFields; ++i) {
    auto r = std::make_unique<validate_rec>("$f" + std::to_string(i));
    r->type = i == 7 ? ftHidden : ftText;
    fields.Append(std::move(r));
  }
  auto gone = std::make_unique<validate_rec>("$gone");
  gone->type = ftGone;
  fields.Append(std::move(gone));  // the table is full: refused anyway
  // A field marked ftGone is left out on save. After the reload the count is one lower and each
  // later field moves down one place: $f6 sits at 5, the hidden $f7 at 6, and the last name,
  // $f3999, sits at kMaxProjectFields - 2, so the limit here is 4000.
  fields.At(5).type = ftGone;
  state->project.filePath = dir.file("big.qmp");
  ASSERT_TRUE(project.Save(state->sections));
  Load(dir.file("big.qmp"));
  ASSERT_EQ(fields.Count(), kMaxProjectFields - 1);
  EXPECT_EQ(fields.At(5).perlName, "$f6");
  EXPECT_EQ(fields.At(6).perlName, "$f7");
  EXPECT_EQ(fields.At(6).type, ftHidden);
  EXPECT_EQ(fields.At(kMaxProjectFields - 2).perlName, "$f3999");
}

// A body emptied to "" removes the side file on the next save, and on reload the body is absent
// rather than empty.
TEST_F(ProjectFixture, AnEmptiedMailBodyDoesNotComeBack) {
  state->project.filePath = dir.file("m.qmp");
  auto m = std::make_unique<email_rec>();
  m->to = "a@b";
  m->body = "Hello";
  mails.Append(std::move(m));
  ASSERT_TRUE(project.Save(state->sections));
  EXPECT_EQ(dir.read("m.m0"), "Hello");
  mails.At(0).body = "";
  ASSERT_TRUE(project.Save(state->sections));
  EXPECT_FALSE(std::filesystem::exists(dir.file("m.m0")));
  Load(dir.file("m.qmp"));
  ASSERT_EQ(mails.Count(), 1);
  EXPECT_FALSE(mails.At(0).body.has_value());
}

// A private script's project says what the script takes and does: its project and mail
// bodies have no more access than the script, from their first byte on; a script others may
// read keeps a project as the umask makes it.
TEST_F(ProjectFixture, AProjectHasNoMoreAccessThanItsScript) {
  // Umask 022 makes the expected mode for a readable script predictable; the old umask is restored
  // after the loop.
  const mode_t umask = ::umask(022);
  struct Case {
    mode_t script, project;
  };
  // Script mode to expected mode for both files: 0600 and 0700 give 0600, so the execute bit is
  // not carried; 0640 gives 0640; 0755 gives 0644, as the umask makes it.
  for (const Case c : {Case{0600, 0600}, Case{0700, 0600}, Case{0640, 0640}, Case{0755, 0644}}) {
    const std::string script = dir.write("s.pl", "print 1;\n");
    ::chmod(script.c_str(), c.script);
    state->project.mainScriptPath = script;
    state->project.scriptArguments = "--password secret";
    auto m = std::make_unique<email_rec>();
    m->to = "a@b";
    m->body = "Hello";
    mails.Clear();
    mails.Append(std::move(m));
    std::vector<mode_t> born;
    // The probe records the permission bits of each temporary file as it is created, so the check
    // covers the file's whole life and not only its final mode.
    SetTemporaryCreatedProbe([&](const std::string& path) {
      struct stat st {};
      ::stat(path.c_str(), &st);
      born.push_back(st.st_mode & 0777);
    });
    const bool saved = Save(dir.file("s.qmp"));
    SetTemporaryCreatedProbe(nullptr);
    ASSERT_TRUE(saved);
    for (const char* file : {"s.qmp", "s.m0"}) {
      struct stat st {};
      ::stat(dir.file(file).c_str(), &st);
      EXPECT_EQ(st.st_mode & 0777, c.project) << file << " of a script " << std::oct << c.script;
    }
    // One temporary file is created for s.qmp and one for s.m0. Each may be narrower than the
    // final mode but must hold no bit the final mode lacks.
    ASSERT_EQ(born.size(), 2u);
    for (mode_t mode : born) EXPECT_EQ(mode & ~c.project, 0u) << std::oct << c.script << " " << mode;
    // Removing both files makes each case create them fresh, so no mode carries over from the
    // previous case.
    std::filesystem::remove(dir.file("s.qmp"));
    std::filesystem::remove(dir.file("s.m0"));
  }
  ::umask(umask);
}

TEST_F(ProjectFixture, ValuesWithLineBreaksRoundTripWithoutARawBreak) {
  state->project.filePath = dir.file("v.qmp");
  auto r = std::make_unique<validate_rec>("$text");
  r->type = ftTextArea;
  r->defaultValue = "line 1\r\nline 2 ";
  r->options = "a\r\nb!#!c\\n!#!";
  fields.Append(std::move(r));
  // The arguments start with the encoding marker itself, so Save must encode them to keep them
  // from being read back as an encoded value.
  state->project.scriptArguments = "\\qm\\ starts like the marker";
  ASSERT_TRUE(project.Save(state->sections));
  {
    TProfileFile f(state->project.filePath);
    // WriteProjectValue and ReadProjectValue use the same encoding as Save and Load, so a typed
    // value with line breaks stored under INPUTS comes back whole.
    ASSERT_TRUE(WriteProjectValue(f, kInputsSection, "text", "typed\r\ntwo lines\r\n"));
    ASSERT_TRUE(WriteProjectValue(f, kInputsSection, "plain", "as it is"));
  }
  std::string bytes = dir.read("v.qmp");
  // No raw CR may appear anywhere in the file, and a value that needs no encoding ("as it is") is
  // written exactly as given.
  EXPECT_EQ(bytes.find('\r'), std::string::npos);
  EXPECT_NE(bytes.find("plain=as it is\n"), std::string::npos);

  Load(state->project.filePath);
  ASSERT_EQ(fields.Count(), 1);
  EXPECT_EQ(fields.At(0).defaultValue, "line 1\r\nline 2 ");
  EXPECT_EQ(fields.At(0).options, std::string("a\r\nb!#!c\\n!#!"));
  EXPECT_EQ(state->project.scriptArguments, "\\qm\\ starts like the marker");
  TProfileFile f(state->project.filePath);
  EXPECT_EQ(ReadProjectValue(f, kInputsSection, "text", "", kInputValueMax), "typed\r\ntwo lines\r\n");
}

// Blanks at either end of a value and field names with line breaks, "=" or brackets come back
// exactly, and saving what was loaded gives the same bytes, however often it is done.
TEST_F(ProjectFixture, ValuesAndNamesComeBackExactlyAndTheFileStaysTheSame) {
  state->project.filePath = dir.file("x.qmp");
  project.wizard.nlchar = " <NL>";
  project.wizard.logrec = "$a\\t$b ";
  auto r = std::make_unique<validate_rec>("$a");
  r->type = ftText;
  r->errorMessage = " Fill in a ";
  r->comment = "\tindented";
  r->bound1 = std::string(19, 'b');
  fields.Append(std::move(r));
  const std::vector<std::pair<std::string, std::string>> inputs = {
      {"a\r\nb", "typed"}, {"c=d", " v "}, {"", "empty name"}, {"[x", "y"}, {" e", "\\qm\\"}};
  project.SetInputs(inputs);
  ASSERT_TRUE(project.Save(state->sections));
  // The second Save produces the settled layout, and the bytes taken after it must come back
  // unchanged from each of the five load-and-save rounds.
  ASSERT_TRUE(project.Save(state->sections));  // section Fields, written anew, goes last
  const std::string first = dir.read("x.qmp");
  for (int round = 0; round < 5; ++round) {
    Load(state->project.filePath);
    EXPECT_EQ(project.wizard.nlchar, " <NL>") << round;
    EXPECT_EQ(project.wizard.logrec, "$a\\t$b ");
    ASSERT_EQ(fields.Count(), 1);
    EXPECT_EQ(fields.At(0).errorMessage, " Fill in a ");
    EXPECT_EQ(fields.At(0).comment, "\tindented");
    EXPECT_EQ(fields.At(0).bound1, std::string(19, 'b'));
    EXPECT_EQ(project.inputs, inputs);
    ASSERT_TRUE(project.Save(state->sections));
    EXPECT_EQ(dir.read("x.qmp"), first) << round;
  }
  // What earlier versions wrote reads as it did.
  Load(dir.write("old.qmp", "[Wizard]\nnlchar=  <NL>\n[INPUTS]\n name = Joe \n"));
  EXPECT_EQ(project.wizard.nlchar, "<NL>");
  EXPECT_EQ(project.SavedInput("name"), "Joe");
}

// Values that the windows never write read and write back as they always have: an input
// mode out of range reads as it stands and is written 0; `out` reads as 0 or 1 while the
// other flags read as they stand; empty `nlchar` and `fname` read as their defaults.
TEST_F(ProjectFixture, OddValuesReadAndWriteAsBefore) {
  // Holds values the windows never write: itype 7, brwstest 3, out 5, dolog 5, parse -2 and an
  // empty nlchar, plus a field with an empty fname and mxl -1.
  std::string p = dir.write("odd.qmp",
                            "[Settings]\nitype=7\nbrwstest=3\n[Wizard]\nout=5\ndolog=5\nnlchar=\nparse=-2\n"
                            "[Fields]\n0=$first-name\n[$first-name]\nfname=\nl=4\nmxl=-1\ntype=0\n");
  Load(p);
  EXPECT_EQ(project.itype, 7);
  EXPECT_EQ(project.brwstest, 3);
  EXPECT_EQ(project.wizard.out, 1);
  EXPECT_EQ(project.wizard.dolog, 5);
  EXPECT_EQ(project.wizard.nlchar, " ");
  EXPECT_EQ(project.wizard.parse, -2);
  ASSERT_EQ(fields.Count(), 1);
  // The "-" in the listed perl name becomes "_", while the field name, taken from the name without
  // "$", keeps the "-".
  EXPECT_EQ(fields.At(0).perlName, "$first_name");
  EXPECT_EQ(fields.At(0).fieldName, "first-name");
  EXPECT_EQ(fields.At(0).maxLength, 4);

  // Saving writes itype 7 as 0, brwstest 3 as 1 and dolog 5 as 1, and replaces mxl -1 with the
  // loaded length 4.
  ASSERT_TRUE(project.Save(state->sections));
  TProfileFile f(p);
  EXPECT_EQ(f.ReadString("Settings", "itype", "", 10), "0");
  EXPECT_EQ(f.ReadString("Settings", "brwstest", "", 10), "1");
  EXPECT_EQ(f.ReadString("Wizard", "dolog", "", 10), "1");
  EXPECT_EQ(f.ReadString("Wizard", "nlchar", "", 10), "\\qm\\\\s");  // a lone blank, kept from the trim
  EXPECT_EQ(f.ReadString("$first_name", "mxl", "", 10), "4");
}

TEST_F(ProjectFixture, ValuesAreCutToTheirBuffers) {
  // A pathinfo value of 250 characters keeps only 199 of them once loaded.
  std::string p = dir.write("cut.qmp", "[Settings]\npathinfo=" + std::string(250, 'p') + "\n");
  Load(p);
  EXPECT_EQ(state->project.pathInfo.size(), 199u);
}

TEST_F(ProjectFixture, ABinaryProjectGivesDefaultsAndIsKeptAsideBeforeTheFirstWrite) {
  // The explicit length 21 keeps the NUL and the two control bytes after it inside the string.
  std::string bin("[Settings]\nargs=x\n\0\1\2", 21);
  std::string p = dir.write("b.qmp", bin);
  // A file holding these bytes is refused: the message names the path and the settings stay at
  // their defaults.
  std::string message = Load(p);
  EXPECT_NE(message.find(p), std::string::npos);
  EXPECT_EQ(state->project.scriptArguments, "");
  // The first Save keeps the refused bytes unchanged in b.qmp.bad before writing b.qmp, and the
  // newly written file then loads with no message.
  ASSERT_TRUE(project.Save(state->sections));
  EXPECT_EQ(dir.read("b.qmp.bad"), bin);
  EXPECT_EQ(Load(p), "");
}

TEST_F(ProjectFixture, AnUnreadableProjectGivesDefaultsAndOneMessageNamingIt) {
  // A directory at the project path cannot be read. Load resets scriptArguments from "before" to
  // "", returns one message naming the path, and Save then returns false.
  std::string p = dir.file("folder.qmp");
  std::filesystem::create_directories(p);
  state->project.scriptArguments = "before";
  std::string message = Load(p);
  EXPECT_NE(message.find(p), std::string::npos);
  EXPECT_EQ(state->project.scriptArguments, "");
  EXPECT_EQ(project.chainTo, "<not specified>");
  EXPECT_FALSE(project.Save(state->sections));
}

// Another user's project file (or mail side file) is neither read nor written: its watches,
// log record format and mail conditions would run as the user, and what the user keeps would
// be saved as the other user's.
TEST_F(ProjectFixture, AnotherUsersProjectIsNeitherReadNorWritten) {
  // Skips when this environment cannot hand a file to another user, reporting the reason
  // NoOtherUserReason gives.
  if (std::string why = NoOtherUserReason(); !why.empty()) GTEST_SKIP() << why;
  const std::string text = "[Settings]\nargs=theirs\n[Watches]\n1=system('id')\n[m0]\nto=a@b.c\n";
  const std::string p = dir.write("vt.qmp", text);
  ASSERT_TRUE(GiveToOtherUser(p));
  state->project.scriptArguments = "before";
  const std::string message = Load(p);
  // The expected text names the other user "nobody"; none of the file's settings, watches or mails
  // are loaded.
  EXPECT_NE(message.find("The project file " + p + " belongs to nobody, not to you"), std::string::npos) << message;
  EXPECT_EQ(state->project.scriptArguments, "");
  EXPECT_EQ(watches.Count(), 0);
  EXPECT_EQ(mails.Count(), 0);
  state->project.scriptArguments = "mine";
  std::string error;
  // Save refuses with the same ownership wording in error, and the file keeps its original bytes.
  EXPECT_FALSE(project.Save(state->sections, &error));
  EXPECT_NE(error.find("belongs to nobody"), std::string::npos) << error;
  EXPECT_EQ(dir.read("vt.qmp"), text);

  // The project file the user's own, a mail side file another user's: nothing is written.
  const std::string own = dir.write("own.qmp", "");
  const std::string side = dir.write("own.m0", "their body");
  ASSERT_TRUE(GiveToOtherUser(side));
  auto mail = std::make_unique<email_rec>();
  mail->to = "a@b.c";
  mail->body = "my body";
  mails.Append(std::move(mail));
  error.clear();
  // A mail side file owned by another user stops the whole save, so neither the side file nor the
  // empty project file is written.
  EXPECT_FALSE(Save(own));
  EXPECT_EQ(dir.read("own.m0"), "their body");
  EXPECT_EQ(dir.read("own.qmp"), "");
}

// Without qmpfiles, the script's last extension is replaced by .qmp, or .qmp is appended when the
// name has none; the dot in "j.doe" belongs to a folder. With qmpfiles, the project goes into a
// "qmp" folder under the install path, which is created if needed. An empty script gives an empty
// path either way.
TEST(ProjectFilePath, DerivedFromTheScript) {
  TempDir inst;
  struct Case {
    const char* script;
    bool qmpfiles;
    std::string expected;
  };
  const std::string q = inst.file("qmp") + "/";
  const Case cases[] = {
      {"/w/F/test.cgi", false, "/w/F/test.qmp"},
      {"/home/j.doe/bin/tool", false, "/home/j.doe/bin/tool.qmp"},
      {"/w/Report.PL", false, "/w/Report.qmp"},
      {"/w/a.b.pl", false, "/w/a.b.qmp"},
      {"", false, ""},
      {"", true, ""},
      {"/w/F/test.cgi", true, q + "test.qmp"},
      {"/home/j.doe/bin/tool", true, q + "tool.qmp"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProjectFilePathFor(c.script, c.qmpfiles, inst.path().string()), c.expected) << c.script;
  EXPECT_TRUE(std::filesystem::is_directory(inst.file("qmp")));
  // The mail body path swaps the .qmp extension for ".m" followed by the mail's index.
  EXPECT_EQ(MailBodyPath("/w/F/test.qmp", 0), "/w/F/test.m0");
  EXPECT_EQ(MailBodyPath("/w/F/test.qmp", 4), "/w/F/test.m4");
}

// A project file, or a mail side file of it, never lies on a script: the script itself or a
// file open in a tab. ".qmp" is appended until it does not.
TEST(ProjectFilePath, NeverTheFileOfAScript) {
  TempDir inst;
  struct Case {
    const char* script;
    std::vector<std::string> open;
    bool qmpfiles;
    std::string expected;
  };
  const std::string q = inst.file("qmp") + "/";
  // ".qmp" is appended until neither the project nor any of its side names equals the script or an
  // open file. Paths are compared after normalising, so "/w/b/../a.qmp" counts as /w/a.qmp, and
  // "/w/NOTES.qmp" still counts as a .qmp name.
  const Case cases[] = {
      {"/w/notes.qmp", {}, false, "/w/notes.qmp.qmp"},
      {"/w/NOTES.qmp", {}, false, "/w/NOTES.qmp.qmp"},
      {"/w/x.m0", {}, false, "/w/x.qmp.qmp"},  // x.qmp would keep mail 0 in x.m0
      {"/w/a.pl", {"/w/a.qmp"}, false, "/w/a.qmp.qmp"},
      {"/w/a.pl", {"/w/b/../a.qmp"}, false, "/w/a.qmp.qmp"},
      {"/w/a.pl", {"/w/a.qmp", "/w/a.qmp.qmp"}, false, "/w/a.qmp.qmp.qmp"},
      {"/w/a.pl", {"/w/a.m3"}, false, "/w/a.qmp.qmp"},
      {"/w/a.pl", {"/w/other.qmp"}, false, "/w/a.qmp"},
      {"/w/a.pl", {"/w/a.qmp"}, true, q + "a.qmp"},  // in the install folder: nothing in the way
      {"/w/a.pl", {q + "a.qmp"}, true, q + "a.qmp.qmp"},
      // The script notes.qmp beside its project notes.qmp.qmp: mail 0 goes to notes.qmp.m0.
      {"/w/notes.qmp", {"/w/notes.qmp.m0"}, false, "/w/notes.qmp.qmp.qmp"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProjectFilePathFor(c.script, c.qmpfiles, inst.path().string(), c.open), c.expected)
        << c.script << " with " << ::testing::PrintToString(c.open);
  // Empty arguments never clash. a.m4 clashes with a.qmp but a.m5 does not, so side names are
  // checked for indices up to 4.
  EXPECT_FALSE(ProjectClashes("", {"/w/a.pl"}));
  EXPECT_FALSE(ProjectClashes("/w/a.qmp", {""}));
  EXPECT_TRUE(ProjectClashes("/w/a.qmp", {"/w/a.m4"}));
  EXPECT_FALSE(ProjectClashes("/w/a.qmp", {"/w/a.m5"}));
}

// A value is changed only when it holds CR, LF or NUL, starts with the marker, or has blanks or
// other white space at either end, including a lone blank; a backslash or "=" alone leaves it as
// it is. The stored form never holds CR, LF or NUL and decodes back to the value.
TEST(ProjectValue, EncodedOnlyWhenItMustBe) {
  const std::pair<std::string, bool> cases[] = {
      {"plain text", false}, {"back\\slash", false}, {"", false},
      {"a\nb", true},        {"a\r\n", true},         {"\\qm\\x", true},
      {std::string("nul\0", 4), true}, {"ends with blanks\n  ", true},
      {" <NL>", true},       {"<NL> ", true},         {" ", true},
      {"\t\vx y\f", true},   {" a\\b ", true},        {"a=b", false},
  };
  for (const auto& [value, encoded] : cases) {
    std::string stored = EncodeProjectValue(value);
    EXPECT_EQ(stored != value, encoded) << value;
    EXPECT_EQ(stored.find_first_of(std::string("\r\n\0", 3)), std::string::npos);
    EXPECT_EQ(DecodeProjectValue(stored), value);
  }
}

// A form's field names become the keys of INPUTS: whatever a name holds, it is one key of its
// own that reads back as the name.
TEST(ProjectValue, KeysForAnyFieldName) {
  // Besides the value rules, a key is also encoded for "=", a leading "[" or an empty name. The
  // result is never empty, never starts with "[" or a blank, never ends with a tab, and decodes
  // with the same DecodeProjectValue as values.
  const std::pair<std::string, bool> cases[] = {
      {"plain", false}, {"first-name", false}, {"a b", false},
      {"a\r\nb", true},  {"a=b", true},        {"[x", true},
      {" lead", true},  {"tail\t", true},     {"", true},
      {"\\qm\\x", true}, {"a\\e", false},
  };
  for (const auto& [name, encoded] : cases) {
    std::string key = EncodeProjectKey(name);
    EXPECT_EQ(key != name, encoded) << name;
    EXPECT_EQ(key.find_first_of(std::string("\r\n\0=", 4)), std::string::npos) << name;
    EXPECT_FALSE(key.empty());
    EXPECT_NE(key.front(), '[');
    EXPECT_NE(key.front(), ' ');
    EXPECT_NE(key.back(), '\t');
    EXPECT_EQ(DecodeProjectValue(key), name);
  }
}

}  // namespace
