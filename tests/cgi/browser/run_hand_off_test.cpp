#include "cgi/browser/run_hand_off.h"

#include <gtest/gtest.h>
#include <strings.h>

#include "support/temp_dir.h"

namespace {
// The IDE as the hand-off sees it: the window's one step, open tabs by caption, the run
// commands, the form's values with a store that records what is saved, and a log of what was
// asked.
class RecordingHost : public IRunHandOffHost, public IFormInputStore {
 public:
  std::vector<std::string> tabs{"main.cgi"};
  int mainTab = 0;
  std::vector<std::string> log;
  std::vector<std::vector<std::pair<std::string, std::string>>> inputs;
  TRunHandOff* handOff = nullptr;
  bool mainRefused = false;
  int windowSteps = 0;  // calls into the window on the way to a run
  // What the run's start read (the query of its first tab).
  std::vector<std::string> runQueries;

  TFormInputs values{*this};

  // The steps the document table and the run controller answer.
  TRunHandOffParts Parts() {
    TRunHandOffParts p;
    p.findTab = [this](const std::string& name) {
      for (size_t i = 0; i < tabs.size(); ++i)
        if (strcasecmp(tabs[i].c_str(), name.c_str()) == 0) return static_cast<int>(i);
      return -1;
    };
    p.mainTab = [this] { return mainTab; };
    p.stopRun = [this] { log.push_back("reset"); };
    p.startRun = [this](bool stepInto) { StartRun(stepInto); };
    return p;
  }
  virtual void StartRun(bool stepInto) {
    log.push_back(stepInto ? "step" : "run");
    // The run start asks once per tab; a reset in between would not lose the fields.
    runQueries.push_back(values.RunQuery({}, true, "").raw);
    runQueries.push_back(values.RunQuery({}, true, "").raw);
  }

  void ReadSaved(const std::function<void(const TSavedInput&)>& read) override { read(TSavedInput()); }
  void WriteSaved(const TFieldValues& v) override { inputs.push_back(v); }
  void ShowMessage(const std::string& text) override { log.push_back("message " + text); }
  void ShowAsMainScript(int tab) override {
    ++windowSteps;
    if (tab != mainTab) {
      log.push_back("main " + tabs[static_cast<size_t>(tab)]);
      if (mainRefused) return;  // as when the old main script's project cannot be saved
      mainTab = tab;
      // As Select Active Script does.
      log.push_back("reset");
      handOff->StopReset();
    }
    log.push_back("show " + tabs[static_cast<size_t>(tab)]);
  }
  void OpenInBrowser(const std::string& path, const std::string&, const std::string& replacing) override {
    log.push_back("open " + path + (replacing.empty() ? "" : " replacing " + replacing));
  }
};

// The hand-off writes a page whose one form's action names SCRIPT (MODE 0: the form copy, 1: a
// run's output) into DIR's DEBUG2; the token of that form.
std::string Written(TRunHandOff& h, const TempDir& dir, const std::string& script, int mode = 0) {
  TBrowserFormRequest r;
  r.mode = mode;
  r.debug2Folder = dir.file("DEBUG2") + "/";
  const std::string form = "<form action=\"/cgi-bin/" + script + "\"><input name=a></form>";
  if (mode == 0) r.formPath = dir.write("form.htm", form);
  else r.outputText = form;
  TBrowserFormResult res = h.PrepareBrowserForm(r, false);
  EXPECT_EQ(res.forms.size(), 1u);
  return res.forms.empty() ? std::string() : res.forms[0].token;
}

// The address of PAGE of DIR's DEBUG2 as the browser shows it.
std::string Shown(const TempDir& dir, const std::string& page) { return "file://" + dir.file("DEBUG2") + "/" + page; }

TBrowserTestOptions BrowserOn(bool stopAtFirst = true) {
  TBrowserTestOptions o;
  o.testInBrowser = true;
  o.stopAtFirst = stopAtFirst;
  return o;
}
}  // namespace

TEST(RunHandOff, ASubmissionResetsFirstThenRunsItsScriptWithTheFields) {
  RecordingHost host;
  host.tabs = {"main.cgi", "Form.CGI"};
  TRunHandOff h(host, host.Parts(), host.values);
  host.handOff = &h;
  TempDir dir;
  const std::string token = Written(h, dir, "Form.cgi");
  h.AddressPolled(Shown(dir, "qmform.htm"));
  h.AddressPolled(Shown(dir, "res.htm?QMINST=1&QMS=Form.cgi&QMT=") + token + "&a=x+y&b=%26");
  h.Tick(BrowserOn());
  EXPECT_EQ(host.log, (std::vector<std::string>{"reset", "main Form.CGI", "reset", "show Form.CGI", "step"}));
  EXPECT_EQ(host.windowSteps, 1);
  EXPECT_EQ(host.runQueries, (std::vector<std::string>{"a=x+y&b=%26", "a=x+y&b=%26"}));
  EXPECT_TRUE(h.BrowserRunActive());
  // While that run goes on, ticks do nothing; its submission is not taken twice.
  h.Tick(BrowserOn());
  h.RunEnded("", BrowserOn());
  EXPECT_FALSE(h.BrowserRunActive());
  host.log.clear();
  h.Tick(BrowserOn());
  EXPECT_TRUE(host.log.empty());
  // The next run (a plain Run in browser-test mode) has no fields left over.
  EXPECT_EQ(host.values.RunQuery({}, true, "").raw, "");
}

// The page of a form for t.cgi navigates by itself to addresses of its making: nothing runs.
// The user's submission runs t.cgi, whatever script the address names.
TEST(RunHandOff, OnlyASubmissionOfTheDisplayedFormRunsAndItRunsTheDisplayedScript) {
  RecordingHost host;
  host.tabs = {"main.cgi", "t.cgi", "other.pl"};
  TRunHandOff h(host, host.Parts(), host.values);
  host.handOff = &h;
  TempDir dir;
  const std::string token = Written(h, dir, "t.cgi");
  EXPECT_EQ(token.size(), 32u);
  EXPECT_NE(Written(h, dir, "t.cgi"), token);  // each page its own
  const std::string fresh = Written(h, dir, "t.cgi");
  // Without a token nothing is sent: nothing runs, nothing is said.
  const std::string madeUp[] = {"res.htm?QMINST=1&QMS=other.pl&a=x", "res.htm?QMINST=1&QMS=t.cgi&a=x"};
  for (const std::string& address : madeUp) {
    h.AddressPolled(Shown(dir, "qmform.htm"));
    h.AddressPolled(Shown(dir, address));
    h.Tick(BrowserOn());
    EXPECT_TRUE(host.log.empty()) << address;
  }
  // A token the IDE never wrote: the user is told, once; nothing runs.
  h.AddressPolled(Shown(dir, "qmform.htm"));
  h.AddressPolled(Shown(dir, "res.htm?QMINST=1&QMS=t.cgi&QMT=" + std::string(32, '0') + "&a=x"));
  h.Tick(BrowserOn());
  h.Tick(BrowserOn());
  ASSERT_EQ(host.log.size(), 1u);
  EXPECT_EQ(host.log[0].substr(0, 32), "message The form was not run: it");
  host.log.clear();
  h.AddressPolled(Shown(dir, "qmform.htm"));
  h.AddressPolled(Shown(dir, "res.htm?QMINST=1&QMS=other.pl&QMT=") + fresh + "&a=x");
  h.Tick(BrowserOn());
  EXPECT_EQ(host.log, (std::vector<std::string>{"reset", "main t.cgi", "reset", "show t.cgi", "step"}));
  EXPECT_EQ(host.runQueries.front(), "a=x");
  // Back to a page written before, and its form sent again while the run goes on: the user is
  // told. Once the run has ended, the same form runs.
  host.log.clear();
  h.AddressPolled(Shown(dir, "qmform.htm"));
  h.AddressPolled(Shown(dir, "res.htm?QMINST=1&QMS=t.cgi&QMT=") + token + "&b=y");
  h.Tick(BrowserOn());
  h.Tick(BrowserOn());
  ASSERT_EQ(host.log.size(), 1u);
  EXPECT_EQ(host.log[0].substr(0, 60), "message The form was not run: the script started from the br");
  h.RunEnded("", {});
  host.log.clear();
  h.AddressPolled(Shown(dir, "qmform.htm"));
  h.AddressPolled(Shown(dir, "res.htm?QMINST=1&QMS=t.cgi&QMT=") + token + "&b=z");
  h.Tick(BrowserOn());
  EXPECT_EQ(host.log, (std::vector<std::string>{"reset", "show t.cgi", "step"}));
  EXPECT_EQ(host.runQueries.back(), "b=z");
}

TEST(RunHandOff, RunOrStepFollowsStopAtFirstAndTheBrowserBox) {
  struct Case {
    bool stopAtFirst, testInBrowser;
    const char* start;
  } cases[] = {{true, true, "step"}, {false, true, "run"}, {false, false, "step"}};
  for (const auto& c : cases) {
    RecordingHost host;
    TRunHandOff h(host, host.Parts(), host.values);
    host.handOff = &h;
    TBrowserTestOptions o = BrowserOn(c.stopAtFirst);
    o.testInBrowser = c.testInBrowser;
    ASSERT_TRUE(h.RunScriptFromBrowser("main.cgi", true, "a=1&", o));
    EXPECT_EQ(host.log.back(), c.start);
  }
}

TEST(RunHandOff, AReloadIsNoSubmission) {
  TempDir dir;
  RecordingHost host;
  TRunHandOff h(host, host.Parts(), host.values);
  host.handOff = &h;
  h.AddressPolled(Shown(dir, "qmform.htm"));
  h.AddressPolled(Shown(dir, "QMFORM.htm?x=1"));  // the same page, reloaded
  h.Tick(BrowserOn());
  EXPECT_TRUE(host.log.empty());
  EXPECT_EQ(h.Tracker().FormFlag(), 0);
}

TEST(RunHandOff, AScriptNotOpenIsOneMessageThenRunsOnceOpened) {
  RecordingHost host;
  TRunHandOff h(host, host.Parts(), host.values);
  host.handOff = &h;
  TempDir dir;
  const std::string token = Written(h, dir, "other.cgi", 1);
  h.AddressPolled(Shown(dir, "qmform2.htm"));
  h.AddressPolled(Shown(dir, "res.htm?QMINST=2&QMS=other.cgi&QMT=") + token + "&f=1");
  for (int i = 0; i < 3; ++i) h.Tick(BrowserOn());
  EXPECT_EQ(host.log, (std::vector<std::string>{"message Please open script other.cgi in the Quillmate IDE."}));
  host.tabs.push_back("other.cgi");
  h.Tick(BrowserOn());
  EXPECT_EQ(host.log.back(), "step");
  EXPECT_EQ(host.runQueries.front(), "f=1");
  EXPECT_EQ(host.mainTab, 1);
}

TEST(RunHandOff, AScriptThatDoesNotBecomeTheMainScriptIsNotRun) {
  RecordingHost host;
  host.tabs = {"main.cgi", "form.cgi"};
  host.mainRefused = true;
  TRunHandOff h(host, host.Parts(), host.values);
  host.handOff = &h;
  TempDir dir;
  const std::string token = Written(h, dir, "form.cgi");
  h.AddressPolled(Shown(dir, "qmform.htm"));
  h.AddressPolled(Shown(dir, "res.htm?QMINST=1&QMS=form.cgi&QMT=") + token + "&a=1");
  h.Tick(BrowserOn());
  EXPECT_EQ(host.log, (std::vector<std::string>{"reset", "main form.cgi"}));
  EXPECT_FALSE(h.BrowserRunActive());
  // The submission is not tried again at every tick.
  h.Tick(BrowserOn());
  EXPECT_EQ(host.log.size(), 2u);
}

TEST(RunHandOff, SubmittedFieldsOutliveAResetUntilTheirRunStarts) {
  // The run is held back (a command within three ticks): the reset before its replay comes
  // between the submission and the start.
  struct HeldBack : RecordingHost {
    void StartRun(bool stepInto) override { log.push_back(stepInto ? "held step" : "held run"); }
  } held;
  TRunHandOff h2(held, held.Parts(), held.values);
  held.handOff = &h2;
  ASSERT_TRUE(h2.RunScriptFromBrowser("main.cgi", true, "n=v&", BrowserOn()));
  h2.StopReset();
  EXPECT_FALSE(h2.BrowserRunActive());
  ASSERT_TRUE(held.values.Pending().has_value());
  EXPECT_EQ(held.values.RunQuery({}, true, "").raw, "n=v&");
  EXPECT_FALSE(held.values.Pending().has_value());
  // Stop/Reset after the start empties the run's query.
  h2.StopReset();
  EXPECT_EQ(held.values.RunQuery({}, true, "").raw, "");
}

TEST(RunHandOff, PanelEntriesAreTheQueryAndTheirValuesGoToInputsOncePerRun) {
  RecordingHost host;
  TRunHandOff h(host, host.Parts(), host.values);
  host.handOff = &h;
  std::vector<TPanelEntry> entries(2);
  entries[0].value = {"name", ftText, "John Smith & Co", false, {}};
  entries[1].control = TPanelControl::CheckBox;
  entries[1].value = {"subscribe", ftCheckBox, "on", true, {}};
  for (int tab = 0; tab < 3; ++tab) EXPECT_EQ(host.values.RunQuery(entries, false, "/p").raw, "name=John+Smith+%26+Co&subscribe=on&");
  ASSERT_EQ(host.inputs.size(), 1u);
  EXPECT_EQ(host.inputs[0], (std::vector<std::pair<std::string, std::string>>{{"name", "John Smith & Co"},
                                                                             {"subscribe", "on"}}));
  h.RunEnded("", {});
  host.values.RunQuery(entries, false, "/p");
  EXPECT_EQ(host.inputs.size(), 2u);  // the next run writes them again
  // In a browser test the panel is not the query.
  EXPECT_EQ(host.values.RunQuery(entries, true, "/p").raw, "");
}

// The page goes whatever the script wrote to its standard error (the error list's concern).
TEST(RunHandOff, TheRunEndSendsTheOutputToTheBrowser) {
  TempDir dir;
  RecordingHost host;
  TRunHandOff h(host, host.Parts(), host.values);
  host.handOff = &h;
  TBrowserTestOptions o = BrowserOn();
  o.debug2Folder = dir.file("DEBUG2") + "/";
  const std::string out = "Content-type: text/html\n\n<form action=\"/cgi-bin/next.cgi\"><input name=a></form>";
  h.RunEnded(out, o);
  ASSERT_EQ(host.log.size(), 1u);
  EXPECT_EQ(host.log[0], "open " + o.debug2Folder + "qmform2.htm");
  std::string page = dir.read("DEBUG2/qmform2.htm");
  EXPECT_NE(page.find("QMINST"), std::string::npos);
  EXPECT_EQ(page.find("\xEF\xBB\xBF<meta http-equiv=\"Content-Security-Policy\""), 0u);
  EXPECT_NE(page.find("value=2"), std::string::npos);
  EXPECT_EQ(page.find("Content-type"), std::string::npos);
  h.RunEnded("plain text", o);
  EXPECT_EQ(host.log.back(), "open " + o.debug2Folder + "qmout.htm");
  o.testInBrowser = false;
  host.log.clear();
  h.RunEnded(out, o);
  EXPECT_TRUE(host.log.empty());
}

// A run's answer takes the place of the local address its form was sent to in the tab's
// history, so Back from it shows the form; an address on the user's web server stays, and Back
// to it runs nothing either. Only the user's Send runs the script again.
TEST(RunHandOff, BackFromTheAnswerRunsNothing) {
  for (const bool remote : {false, true}) {
    SCOPED_TRACE(remote ? "remote" : "local");
    TempDir dir;
    RecordingHost host;
    TRunHandOff h(host, host.Parts(), host.values);
    host.handOff = &h;
    TBrowserTestOptions o = BrowserOn(false);
    o.debug2Folder = dir.file("DEBUG2") + "/";
    o.useRemoteUrl = remote;
    o.remoteUrl = "http://host/cgi-bin/main.cgi";
    TBrowserFormRequest r;
    r.debug2Folder = o.debug2Folder;
    r.useRemoteUrl = remote;
    r.remoteUrl = o.remoteUrl;
    r.formPath = dir.write("form.htm", "<form action=\"main.cgi\"><input name=a></form>");
    TBrowserFormResult written = h.PrepareBrowserForm(r, false);
    ASSERT_EQ(written.forms.size(), 1u);
    const std::string sent = (remote ? o.remoteUrl : Shown(dir, "res.htm")) +
                             "?QMINST=1&QMS=main.cgi&QMT=" + written.forms[0].token + "&a=1";
    h.AddressPolled(Shown(dir, "qmform.htm"), "T");
    h.AddressPolled(sent, "T");
    h.Tick(o);
    EXPECT_EQ(host.log, (std::vector<std::string>{"reset", "show main.cgi", "run"}));
    host.log.clear();
    h.RunEnded("<p>answer</p>", o);
    EXPECT_EQ(host.log, (std::vector<std::string>{"open " + o.debug2Folder + "qmout.htm" +
                                                  (remote ? std::string() : " replacing " + sent)}));
    // The browser reports the answer in the tab, then Back.
    h.AddressPolled(Shown(dir, "qmout.htm"), "T");
    host.log.clear();
    h.AddressPolled(sent, "T");
    h.Tick(o);
    EXPECT_TRUE(host.log.empty()) << ::testing::PrintToString(host.log);
    // Back to the form and Send: one run.
    h.AddressPolled(Shown(dir, "qmform.htm"), "T");
    h.AddressPolled(sent, "T");
    h.Tick(o);
    h.Tick(o);
    EXPECT_EQ(host.log, (std::vector<std::string>{"reset", "show main.cgi", "run"}));
  }
}
