// The bytes of a project file are its users' data: a project written today must stay
// byte for byte what earlier versions wrote, and the files they wrote must load to the same
// values. The golden files in tests/ide/data/project_golden/ were written by an earlier
// version from the project that RichProject() builds.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <tuple>

#include "project_fixture.h"
#include "support/temp_dir.h"

namespace {

const std::filesystem::path kGolden = std::filesystem::path(QM_SOURCE_DIR) / "tests/ide/data/project_golden";

validate_rec& AddField(ProjectData& d, const std::string& perlName, int type) {
  auto r = std::make_unique<validate_rec>(perlName);
  r->type = type;
  d.fields.Append(std::move(r));
  return d.fields.At(d.fields.Count() - 1);
}

email_rec& AddMail(ProjectData& d) {
  d.mails.Append(std::make_unique<email_rec>());
  return d.mails.At(d.mails.Count() - 1);
}

// Every key with a value other than its default, a field of each kind of value, a gone
// field (not written), values that need the escaped form, and mails with and without bodies.
void FillRichProject(ProjectData& d) {
  d.state->project.mainScriptPath = "/w/main.pl";
  d.state->project.executionFolder = "/w/run";
  d.state->project.scriptArguments = "-v x";
  d.state->project.pathInfo = "/a/b";
  TProject& p = d.project;
  p.chainTo = "/w/next.cgi";
  p.itype = 2;
  p.brwstest = 1;
  p.brwtstPath = "/w/form.htm";
  p.modules = {"/w/lib/A.pm", "/w/lib/B.pm"};
  d.watches.SetExpressions({"$x", "@list"});
  p.wizard = TWizardSettings{"/w/f.htm", "/w/e.htm", "/w/d.htm", "http://x/", 1, 1, 1, 0, "my.log",
                             "[$name]\\t[$mail]", "|", 1};

  validate_rec& name = AddField(d, "$name", ftText);
  name.kind = vkNonBlank;
  name.minLength = 2;
  name.maxLength = 20;
  name.fieldName = "name";
  name.bound1 = "a";
  name.bound2 = "z";
  name.errorMessage = "Field 'name' must be filled in.";
  name.defaultValue = "line 1\r\nline 2 ";
  name.comment = "who";
  name.options = "Joe!#!Ann!#!";
  name.blankOk = 1;
  validate_rec& mail = AddField(d, "$mail", ftHidden);
  mail.kind = vkEmail;
  mail.fieldName = "e-mail";
  validate_rec& gone = AddField(d, "$gone", ftGone);
  gone.comment = "not written";
  validate_rec& size = AddField(d, "$size", ftRadio);
  size.kind = vkNumber;
  size.bound1 = "1";
  size.bound2 = "99";
  size.minLength = 1;
  size.maxLength = 0;
  size.options = "S!#!L!#!";
  size.defaultValue = "S";
  size.valid = 0;
  validate_rec& bare = AddField(d, "$bare", ftTextArea);
  bare.options.reset();

  email_rec& m0 = AddMail(d);
  m0.to = "a@x";
  m0.from = "[$mail]";
  m0.cc = "c@x";
  m0.bcc = "d@x";
  m0.subject = "Hi";
  m0.condition = "$x > 1";
  m0.useCondition = 1;
  m0.enabled = 1;
  m0.body = "Dear [$name],\r\nthanks.\r\n";
  email_rec& m1 = AddMail(d);
  m1.to = "b@x";
  email_rec& m2 = AddMail(d);
  m2.to = "e@x";
  m2.from = "f@x";
  m2.enabled = 1;
  m2.body = "ends in blanks  ";
}

using FieldValues = std::tuple<std::string, std::string, int, std::string, std::string, std::string, int, int, int,
                               std::optional<std::string>, int, int, std::string, std::string>;
FieldValues Values(const validate_rec& r) {
  return {r.perlName, r.fieldName, r.kind, r.bound1, r.bound2, r.errorMessage, r.minLength, r.maxLength,
          r.type, r.options, r.valid, r.blankOk, r.defaultValue, r.comment};
}
using MailValues = std::tuple<std::string, std::string, std::string, std::string, std::string, std::string, int,
                              std::optional<std::string>, int>;
MailValues Values(const email_rec& m) {
  return {m.to, m.from, m.cc, m.bcc, m.subject, m.condition, m.useCondition, m.body, m.enabled};
}

TEST(ProjectGolden, AFreshProjectIsWrittenAsBefore) {
  TempDir dir;
  ProjectData d;
  FillRichProject(d);
  ASSERT_TRUE(d.Save(dir.file("rich.qmp")));
  EXPECT_EQ(dir.read("rich.qmp"), ReadFileBytes(kGolden / "rich.qmp"));
  for (const char* side : {"rich.m0", "rich.m2"})
    EXPECT_EQ(dir.read(side), ReadFileBytes(kGolden / side)) << side;
  EXPECT_FALSE(std::filesystem::exists(dir.file("rich.m1")));
}

// Saving over a file that has its own order, CR LF line ends, other spellings of the keys,
// the simulation's inputs and sections of fields and mails no longer in use.
TEST(ProjectGolden, AnOlderFileIsRewrittenAsBefore) {
  TempDir dir;
  ProjectData d;
  FillRichProject(d);
  std::filesystem::copy_file(kGolden / "older.qmp", dir.file("older.qmp"));
  ASSERT_TRUE(d.Save(dir.file("older.qmp")));
  EXPECT_EQ(dir.read("older.qmp"), ReadFileBytes(kGolden / "older_saved.qmp"));
}

// A project read and saved as a new file is the same bytes: the fields, the mails with their
// side files and the watches come back from their owner as they were read. Saved over itself,
// the lists go behind the other sections as in every save over a file; from then on a load and
// a save leave the file as it was.
TEST(ProjectGolden, AFileLoadedAndSavedAgainKeepsItsBytes) {
  TempDir dir;
  for (const char* name : {"rich.qmp", "rich.m0", "rich.m2"})
    std::filesystem::copy_file(kGolden / name, dir.file(name));
  ProjectData d;
  ASSERT_EQ(d.Load(dir.file("rich.qmp")), "");
  ASSERT_EQ(d.watches.Count(), 2);
  ASSERT_TRUE(d.Save(dir.file("again.qmp")));
  EXPECT_EQ(dir.read("again.qmp"), ReadFileBytes(kGolden / "rich.qmp"));
  for (const char* side : {".m0", ".m2"})
    EXPECT_EQ(dir.read("again" + std::string(side)), ReadFileBytes(kGolden / ("rich" + std::string(side)))) << side;
  EXPECT_FALSE(std::filesystem::exists(dir.file("again.m1")));

  ASSERT_TRUE(d.Save(dir.file("rich.qmp")));
  const std::string saved = dir.read("rich.qmp");
  ProjectData again;
  ASSERT_EQ(again.Load(dir.file("rich.qmp")), "");
  ASSERT_TRUE(again.Save(dir.file("rich.qmp")));
  EXPECT_EQ(dir.read("rich.qmp"), saved);
  EXPECT_EQ(dir.read("rich.m0"), ReadFileBytes(kGolden / "rich.m0"));
}

TEST(ProjectGolden, AFileWrittenBeforeLoadsToTheSameValues) {
  TempDir dir;
  for (const char* name : {"rich.qmp", "rich.m0", "rich.m2"})
    std::filesystem::copy_file(kGolden / name, dir.file(name));
  ProjectData expected;
  FillRichProject(expected);
  ProjectData loaded;
  ASSERT_EQ(loaded.Load(dir.file("rich.qmp")), "");

  EXPECT_EQ(loaded.state->project.mainScriptPath, expected.state->project.mainScriptPath);
  EXPECT_EQ(loaded.state->project.executionFolder, expected.state->project.executionFolder);
  EXPECT_EQ(loaded.state->project.scriptArguments, expected.state->project.scriptArguments);
  EXPECT_EQ(loaded.state->project.pathInfo, expected.state->project.pathInfo);
  const TProject& p = loaded.project;
  const TProject& e = expected.project;
  EXPECT_EQ(std::tie(p.chainTo, p.itype, p.brwstest, p.brwtstPath, p.modules),
            std::tie(e.chainTo, e.itype, e.brwstest, e.brwtstPath, e.modules));
  EXPECT_EQ(loaded.watches.Expressions(), expected.watches.Expressions());
  EXPECT_EQ(p.wizard, e.wizard);
  // The gone field is not written, so it does not come back.
  ASSERT_EQ(loaded.fields.Count(), expected.fields.Count() - 1);
  for (int i = 0, j = 0; i < expected.fields.Count(); ++i) {
    const validate_rec& want = expected.fields.At(i);
    if (want.type == ftGone) continue;
    FieldValues got = Values(loaded.fields.At(j++));
    FieldValues wanted = Values(want);
    // A field without options reads back with empty ones.
    if (!std::get<9>(wanted)) std::get<9>(wanted) = "";
    EXPECT_EQ(got, wanted) << want.perlName;
  }
  ASSERT_EQ(loaded.mails.Count(), expected.mails.Count());
  for (int n = 0; n < expected.mails.Count(); ++n)
    EXPECT_EQ(Values(loaded.mails.At(n)), Values(expected.mails.At(n))) << n;
}

}  // namespace
