// The rules behind the run-settings windows, the documentation commands and the browser
// launcher.
#include <gtest/gtest.h>

#include <filesystem>

#include "ide/state/execution_folder.h"
#include "ide/tools/module_list.h"
#include "platform/open_in_browser.h"
#include "ide/help/perl_documentation.h"
#include "platform/recording_launcher.h"
#include "support/temp_dir.h"

TEST(ExecutionFolder, DefaultsToTheScriptsFolderElseTheInstallFolder) {
  // A non-empty execution folder setting wins over both other sources.
  EXPECT_EQ(DefaultExecutionFolder("/run/here", "/s/a.pl", "/inst/"), "/run/here");
  // Otherwise the script's folder is used, without a trailing "/".
  EXPECT_EQ(DefaultExecutionFolder("", "/s/dir/a.pl", "/inst/"), "/s/dir");
  // A script in the root keeps "/" rather than becoming empty.
  EXPECT_EQ(DefaultExecutionFolder("", "/a.pl", "/inst/"), "/");
  // With no script either, the install folder is used with its trailing "/" dropped.
  EXPECT_EQ(DefaultExecutionFolder("", "", "/inst/"), "/inst");
}

TEST(ModuleList, SelectionAfterRemove) {
  EXPECT_EQ(SelectionAfterRemove(1, 3), 1);
  EXPECT_EQ(SelectionAfterRemove(2, 2), 0);  // past the end: the first
  EXPECT_EQ(SelectionAfterRemove(0, 0), -1);  // the last one gone: no selection
}

TEST(OpenInBrowser, AnyUrlSchemeIsAnAddress) {
  // Any scheme followed by ":" makes an address, whatever its case.
  for (const char* a : {"http://x", "https://example.org/a b", "HTTPS://X", "file:///tmp/a.htm", "mailto:a@b"})
    EXPECT_TRUE(IsWebAddress(a)) << a;
  // Not addresses: a path starting with "/" even if a colon follows, a space before the colon, an
  // empty string, an empty scheme, and a relative path.
  for (const char* p : {"/tmp/http:x", "a b:c", "", ":x", "relative/page.htm"}) EXPECT_FALSE(IsWebAddress(p)) << p;
}

TEST(OpenInBrowser, StartsTheLauncherWithTheTargetAsOneArgument) {
  TempDir dir;
  std::string install = dir.path().string() + "/";
  // An executable qmbrowse in the install folder is the program that OpenInBrowser is expected to
  // launch.
  std::string qmbrowse = dir.write("qmbrowse", "#!/bin/sh\n");
  std::filesystem::permissions(qmbrowse, std::filesystem::perms::owner_all);
  TRecordingLauncher launcher;
  std::vector<std::string> messages;
  auto failed = [&messages](const std::string& message) { messages.push_back(message); };
  // The space and the quote in the target need no quoting because the target goes over as one
  // argument.
  OpenInBrowser(launcher, install, "/a b/it's.htm", failed);
  ASSERT_EQ(launcher.Launches.size(), 1u);
  EXPECT_EQ(launcher.Launches[0].Program, qmbrowse);
  EXPECT_EQ(launcher.Launches[0].Args, (std::vector<std::string>{"/a b/it's.htm"}));
  EXPECT_TRUE(messages.empty());
  // A launcher that ends with a failure is reported with the target and what it said.
  launcher.WatchedFailure = TLaunchFailure{TLaunchFailure::ExitStatus, 4, "xdg-open: no method available"};
  OpenInBrowser(launcher, install, "/a.htm", failed);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "Cannot show \"/a.htm\" in the browser: the browser launcher qmbrowse ended with exit status 4:\n\n"
            "xdg-open: no method available");
}

TEST(OpenInBrowser, FailureMessages) {
  const std::string head = "Cannot show \"http://x/\" in the browser: the browser launcher qmbrowse ";
  // A null failure means qmbrowse was not found.
  EXPECT_EQ(BrowserFailureMessage("http://x/", nullptr), head + "was not found.");
  const std::vector<std::pair<TLaunchFailure, std::string>> cases = {
      {{TLaunchFailure::NotStarted, 0, "Permission denied"}, "could not be started:\n\nPermission denied"},
      {{TLaunchFailure::ExitStatus, 1, ""}, "ended with exit status 1."},
      {{TLaunchFailure::Crashed, 0, ""}, "crashed."},
  };
  // The text after a colon and a blank line appears only when the failure carries text; an exit
  // status without text ends in a period.
  for (const auto& [failure, tail] : cases) EXPECT_EQ(BrowserFailureMessage("http://x/", &failure), head + tail);
}

TEST(PerlDocumentation, DocsdirTable) {
  TempDir dir;
  std::string install = dir.path().string() + "/inst/";
  std::filesystem::create_directories(install);
  dir.write("inst/quillmateloctoc.htm", "toc");
  dir.write("inst/quillmatelocframe.htm", "frame");
  std::filesystem::create_directories(dir.path() / "Docs" / "Html");
  std::filesystem::create_directories(dir.path() / "empty");
  std::string docs = dir.path().string() + "/Docs/Html";
  dir.write("Docs/Html/perl.html", "perl");
  dir.write("Docs/Page.HTM", "page");

  // An empty setting falls back to running perldoc on perl.
  EXPECT_EQ(PlanLocalPerlDocumentation("", install).kind, TPerlDocsAction::PerldocPerl);

  // A non-HTML file such as a CHM is opened as a file, not browsed.
  TPerlDocsAction chm = PlanLocalPerlDocumentation(dir.path().string() + "/Docs/Perl.CHM", install);
  EXPECT_EQ(chm.kind, TPerlDocsAction::OpenFile);
  EXPECT_EQ(chm.target, dir.path().string() + "/Docs/Perl.CHM");

  // HTML named in mixed case: used as it stands, nothing appended, never lower-cased.
  TPerlDocsAction html = PlanLocalPerlDocumentation(dir.path().string() + "/Docs/Page.HTM", install);
  EXPECT_EQ(html.kind, TPerlDocsAction::Browse);
  EXPECT_EQ(html.target, dir.path().string() + "/Docs/Page.HTM");

  // A folder with and without "/" gets exactly one before the file names.
  for (std::string folder : {docs, docs + "/"}) {
    // For a folder the plan browses the frame page inside it and lists two copies to make from the
    // install folder; the first copy targets the table-of-contents page.
    TPerlDocsAction a = PlanLocalPerlDocumentation(folder, install);
    EXPECT_EQ(a.kind, TPerlDocsAction::Browse);
    EXPECT_EQ(a.target, docs + "/quillmateframe.htm");
    ASSERT_EQ(a.copies.size(), 2u);
    EXPECT_EQ(a.copies[0].second, docs + "/quillmatetoc.htm");
  }
  TPerlDocsAction first = PlanLocalPerlDocumentation(docs, install);
  // CopyFileIfMissing returns an empty string on success.
  for (const auto& [from, to] : first.copies) EXPECT_EQ(CopyFileIfMissing(from, to), "");
  EXPECT_EQ(dir.read("Docs/Html/quillmateframe.htm"), "frame");
  // The second use finds the copies and copies nothing.
  EXPECT_TRUE(PlanLocalPerlDocumentation(docs, install).copies.empty());
  // An index.html wins over perl.html.
  dir.write("Docs/Html/index.html", "index");
  // Once the copies exist, the target is chosen from the folder's own pages, and index.html takes
  // priority over perl.html.
  EXPECT_EQ(PlanLocalPerlDocumentation(docs, install).target, docs + "/index.html");

  // A folder with no known page and a path that does not exist are both Missing.
  EXPECT_EQ(PlanLocalPerlDocumentation(dir.path().string() + "/empty", install).kind, TPerlDocsAction::Missing);
  EXPECT_EQ(PlanLocalPerlDocumentation(dir.path().string() + "/nowhere", install).kind, TPerlDocsAction::Missing);
  // A copy that cannot be made names the file.
  std::string problem = CopyFileIfMissing(install + "missing.htm", docs + "/new.htm");
  // A failed copy returns text that names the source file.
  EXPECT_NE(problem.find("missing.htm"), std::string::npos);
}
