#include "ide/state/build_run_start.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "ide/fake_script_editor.h"
#include "ide/state/ide_state.h"

namespace {

// An editor whose text as held (one CR per line end, nothing added) differs from its CR LF
// text, with a caret on a script line.
class HeldEditor : public MemoryScriptEditor {
 public:
  std::string HeldText() const override { return held; }
  int CaretLine() const override { return caret; }
  std::string held;
  int caret = 1;
};

struct BuildRunStartTest : ::testing::Test {
  BuildRunStartTest() {
    for (size_t i = 0; i < editors.size(); ++i) {
      sheets[i] = std::make_unique<TFakeTabSheet>(&editors[i]);
      pointers[i] = sheets[i].get();
    }
    state = std::make_unique<TIdeState>(pointers);
    state->SetInstallFolder("/opt/qm/");
  }
  // Opens a tab holding HELD at PATH, captioned CAPTION; returns its index.
  int Open(const std::string& caption, const std::string& held, const std::string& path) {
    TDocumentTable& d = state->documents;
    const int t = opened++ == 0 ? 0 : d.DocumentCount();
    editor_rec* rec = t == 0 ? d.Record(0) : d.PlaceNewRecord();
    rec->path = path;
    rec->tab->SetCaption(caption);
    editors[static_cast<size_t>(t)].held = held;
    editors[static_cast<size_t>(t)].text = "not what a run copies\r\n";
    return t;
  }
  TRunStartSources Sources() {
    TRunStartSources from;
    from.documents = &state->documents;
    from.settings = &state->settings;
    from.project = &state->project;
    from.timerMarks = &state->timerMarks;
    from.choices = &state->runChoices;
    from.query = [this] {
      ++queries;
      return TRunQuery{"a=1", "a=1&b=2"};
    };
    from.batchInput = [this] { return batch; };
    from.installFolder = state->installFolder;
    return from;
  }

  std::array<HeldEditor, kMaxDocuments> editors;
  std::array<std::unique_ptr<TFakeTabSheet>, kMaxDocuments> sheets;
  std::array<ITabSheet*, kMaxDocuments> pointers{};
  std::unique_ptr<TIdeState> state;
  int opened = 0;
  int queries = 0;
  std::string batch;  // the input page's text
};

}  // namespace

// Each part of the start value comes from its owner, as it stands when the run is asked for.
TEST_F(BuildRunStartTest, EachValueComesFromItsOwner) {
  Open("main.pl", "print 1;\r__DATA__\rx", "/w/main.pl");
  const int lib = Open("Lib.pm", "package Lib;\r1;\r", "/w/Lib.pm");
  state->documents.Record(lib)->debugEnabled = 0;
  state->documents.Record(0)->breakpoints.Set(1, "");
  state->documents.mainScriptDocument = 0;
  state->documents.activeDocument = lib;
  state->documents.ActiveEditor = &editors[static_cast<size_t>(lib)];
  editors[static_cast<size_t>(lib)].caret = 2;
  state->project.itype = imBatch;
  state->project.scriptArguments = "-v x";
  state->project.pathInfo = "/p";
  state->project.executionFolder = "/w/run";
  state->settings.perl = "/usr/bin/perl";
  state->settings.lowprio = 1;
  batch = "one\ntwo";
  state->runChoices.integratedDebugging = false;
  state->timerMarks.mark[0] = {0, 1};
  state->timerMarks.mark[1] = {lib, 2};
  state->timerMarks.count = 2;

  const TRunStart run = BuildRunStart(Sources());
  ASSERT_EQ(run.tabs.size(), 2u);
  EXPECT_EQ(run.tabs[0].text, "print 1;\r__DATA__\rx");  // as held: nothing added after DATA
  EXPECT_EQ(run.tabs[0].caption, "main.pl");
  EXPECT_EQ(run.tabs[0].path, "/w/main.pl");
  EXPECT_TRUE(run.tabs[0].debugEnabled);
  EXPECT_EQ(run.tabs[0].breakpoints.Count(), 1);
  EXPECT_EQ(run.tabs[1].caption, "Lib.pm");
  EXPECT_FALSE(run.tabs[1].debugEnabled);
  EXPECT_EQ(run.mainTab, 0);
  EXPECT_EQ(run.place.tab, lib);
  EXPECT_EQ(run.place.line, 2);
  EXPECT_EQ(run.query.query, "a=1");
  EXPECT_EQ(run.query.raw, "a=1&b=2");
  EXPECT_EQ(queries, 1);
  EXPECT_EQ(run.inputMode, imBatch);
  EXPECT_EQ(run.batchInput, "one\ntwo");
  EXPECT_FALSE(run.integratedDebugging);
  ASSERT_EQ(run.timerMarks.size(), 2u);
  EXPECT_EQ(run.timerMarks[1].tab, lib);
  EXPECT_EQ(run.timerMarks[1].line, 2);
  EXPECT_EQ(run.perl, "/usr/bin/perl");
  EXPECT_TRUE(run.lowPriority);
  EXPECT_EQ(run.arguments, "-v x");
  EXPECT_EQ(run.pathInfo, "/p");
  EXPECT_EQ(run.executionFolder, "/w/run");
  EXPECT_EQ(run.installFolder, "/opt/qm/");
}

// An input mode the project file may hold but no run knows is form simulation; a main script
// that was closed (-1) is the first tab; no active editor is line 1.
TEST_F(BuildRunStartTest, OddValuesOfTheOwnersStartASoundRun) {
  Open("a.pl", "1;", "/w/a.pl");
  struct Case {
    int itype;
    int expected;
  } cases[] = {{imFormSimulation, imFormSimulation}, {imInteractive, imInteractive}, {7, imFormSimulation},
               {-1, imFormSimulation}};
  for (const Case& c : cases) {
    state->project.itype = c.itype;
    EXPECT_EQ(BuildRunStart(Sources()).inputMode, c.expected) << c.itype;
  }
  state->documents.mainScriptDocument = -1;
  state->documents.ActiveEditor = nullptr;
  const TRunStart run = BuildRunStart(Sources());
  EXPECT_EQ(run.mainTab, 0);
  EXPECT_EQ(run.place.line, 1);
  EXPECT_TRUE(run.timerMarks.empty());
}

// The owner the run controller is handed asks the same owners when it is called, not when it
// is made: a breakpoint set and a caret moved after it was made are what it hands out.
TEST_F(BuildRunStartTest, TheRunOwnerAsksWhenItIsCalled) {
  Open("a.pl", "1;\r2;\r", "/w/a.pl");
  const TRunOwner owner = MakeRunOwner(Sources());
  EXPECT_EQ(owner.installFolder, "/opt/qm/");
  state->documents.ActiveEditor = &editors[0];
  editors[0].caret = 2;
  state->documents.Record(0)->breakpoints.Set(2, "");
  state->timerMarks.mark[0] = {0, 2};
  state->timerMarks.count = 1;
  EXPECT_EQ(owner.place().line, 2);
  ASSERT_EQ(owner.breakpoints().size(), 1u);
  EXPECT_EQ(owner.breakpoints()[0].Count(), 1);
  EXPECT_EQ(owner.timerMarks().size(), 1u);
  EXPECT_EQ(queries, 0);
  EXPECT_EQ(owner.runStart().tabs[0].text, "1;\r2;\r");
  EXPECT_EQ(queries, 1);
}
