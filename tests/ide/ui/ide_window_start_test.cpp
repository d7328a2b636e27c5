// Start-up and first show of the main window.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>

#include "debugger/protocol/protocol_files.h"
#include "ide/ui/main_window/artwork.h"
#include "ide/ui/main_window/ide_window.h"
#include "ide/documents/document_commands.h"
#include "ide_window_fixture.h"
#include "platform/registry_store.h"
#include "platform/ui/help_window.h"

namespace {
class IdeWindowStart : public ::testing::Test, public IdeWindowFixture {};

std::vector<std::string> VisibleTabs(const QTabWidget& pages) {
  std::vector<std::string> out;
  for (int i = 0; i < pages.count(); ++i)
    if (pages.isTabVisible(i)) out.push_back(pages.tabText(i).toStdString());
  return out;
}
}  // namespace

TEST_F(IdeWindowStart, FirstShowGivesTheEmptyMainScriptAndFreshDebugFiles) {
  WriteIni("");  // tutor absent
  // An old control file longer than the reset code keeps its tail.
  std::filesystem::create_directories(install + "debug");
  dir.write("inst/debug/qmcntr.qmt", "1 12345");
  dir.write("inst/debug/qmpos.qmt", "old position that goes");
  TIdeWindow& form = Start();

  EXPECT_EQ(form.windowTitle().toStdString(), "Untitled - Quillmate");
  EXPECT_EQ(form.State().CurrentFileName, "Untitled");
  EXPECT_EQ(VisibleTabs(*Pages()), (std::vector<std::string>{"Main Script", "Input Values", "Output: HTML/Text"}));
  EXPECT_EQ(TabImage(form.ScriptSheet(0)), 0);
  EXPECT_EQ(TabImage(Page("InputValuesPage")), 1);
  EXPECT_EQ(form.StatusPanel(2), "Debugger Status: READY");
  EXPECT_EQ(form.StatusPanel(1), "");
  EXPECT_EQ(form.State().documents.DocumentCount(), 1);
  EXPECT_EQ(form.State().documents.ActiveEditor, form.ScriptEditor(0));
  EXPECT_EQ(form.State().installFolder, install);
  EXPECT_FALSE(form.State().settings.perl.empty());  // Perl unset: the one found on PATH
  EXPECT_EQ(form.State().settings.docsdir, "");

  EXPECT_EQ(dir.read("inst/debug/qmcntr.qmt"), "-112345");
  EXPECT_EQ(dir.read("inst/debug/qmpos.qmt"), "-1");
  EXPECT_EQ(dir.read("inst/debug/qmevalo.qmt"), "-1");
  EXPECT_EQ(dir.read("inst/debug/qmevali.qmt"), "-1");

  // The tutorial once, then `tutor` 1.
  EXPECT_EQ(help.Requests, (std::vector<std::string>{"context 1024"}));
  EXPECT_NE(Ini().find("tutor=1"), std::string::npos);
  EXPECT_FALSE(form.MenuItem("HelpCheckForUpdates")->isVisible());
  EXPECT_FALSE(form.Button("SpeedButtonExtEdit")->isVisible());
  EXPECT_EQ(form.ScriptEditor(3)->GetUserGlyphs().size(), kEdGlyphCount);  // one per glyph bit
  // autolastscr is on by default; on a busy machine the timer may already have fired.
  EXPECT_TRUE(form.Documents().StartTimerWanted());
  EXPECT_TRUE(prompter.Asked().empty());
}

TEST_F(IdeWindowStart, TutorialShownBeforeIsNotShownAgain) {
  WriteIni("tutor=1\nexteditor=gvim -f\n");
  TIdeWindow& form = Start();
  EXPECT_TRUE(help.Requests.empty());
  EXPECT_TRUE(form.Button("SpeedButtonExtEdit")->isVisible());
}

TEST_F(IdeWindowStart, BadInputGivesOneMessageEachAndStartGoesOn) {
  dir.write("config/quillmate2.ini", std::string("[Settings]\0\x01\x02\xff binary", 21));
  // With `main dir` unreadable the per-user folder is used; put bad files there.
  const std::string data = dir.file("data") + "/quillmate/";
  std::filesystem::create_directories(data);
  dir.write("data/quillmate/templates.txt", std::string("\x00\x01[broken", 9));
  dir.write("data/quillmate/autoreplace.txt", "\x05\x06garbage that is no stream");
  TRegistryStore(dir.file("config/registry.reg"))
      .WriteString("Software\\Harrowgate\\Quillmate", "Highlighting - PERL", "not a style");
  prompter.AnswerMessage(mrOk).AnswerMessage(mrOk).AnswerMessage(mrOk).AnswerMessage(mrOk);
  TIdeWindow& form = Start();
  // The settings file, the templates, the auto-replace list, the style in the registry.
  EXPECT_EQ(prompter.Messages().size(), 4u);
  EXPECT_EQ(form.windowTitle().toStdString(), "Untitled - Quillmate");
  for (const auto& m : prompter.Messages()) EXPECT_FALSE(m.Text.empty());
  const std::string templatesBefore = dir.read("data/quillmate/templates.txt");
  const std::string autoBefore = dir.read("data/quillmate/autoreplace.txt");
  EXPECT_TRUE(Close());
  // What failed to load is not written over.
  EXPECT_EQ(dir.read("data/quillmate/templates.txt"), templatesBefore);
  EXPECT_EQ(dir.read("data/quillmate/autoreplace.txt"), autoBefore);
}

TEST_F(IdeWindowStart, WinposThatIsNoPositionKeepsTheLayoutsGeometry) {
  WriteIni("tutor=1\nwinpos=abc\n");
  TIdeWindow& form = Start();
  EXPECT_EQ(form.size(), QSize(960, 640));
}

// A stored position off every screen (a monitor that is gone, a negative corner) is brought
// onto the screen with the size kept; a position on it stays.
TEST_F(IdeWindowStart, AStoredPositionOffTheScreensIsBroughtOntoOne) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* winpos;
    QPoint at;  // where the window stands
  } cases[] = {
      {"3000 400 2500 300", {area.right() + 1 - 400, area.bottom() + 1 - 300}},
      {"-5000 400 -4000 300", area.topLeft()},
      {"-100 400 -50 300", area.topLeft()},
      {"20 400 30 300", area.topLeft() + QPoint(20, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.winpos);
    WriteIni(std::string(kSettings) + "winpos=" + c.winpos + "\n");
    TIdeWindow& form = Start();
    EXPECT_EQ(form.size(), QSize(400, 300));
    EXPECT_EQ(form.frameGeometry().topLeft(), c.at);
    // The window's frame is known only once it shows: the stored size is what is placed.
    const QRect shown = area.intersected(form.frameGeometry());
    EXPECT_GE(shown.width(), 390);
    EXPECT_GE(shown.height(), 290);
    EXPECT_TRUE(prompter.Messages().empty());
    ASSERT_TRUE(Close());
  }
}

// The help window is made after the main window (it needs the install folder), as quillmate
// makes it: the service the main window gets hands requests on to it.
class TLateHelpWindow : public TRecordingHelpService {
 public:
  void ShowContext(int context) override {
    TRecordingHelpService::ShowContext(context);
    if (Window) Window->ShowContext(context);
  }
  QPointer<THelpWindow> Window;
};

// At the first start the tutorial stands beside the window, which keeps the keys.
TEST_F(IdeWindowStart, FirstStartTutorialStandsBesideTheWindowWhichKeepsTheFocus) {
  WriteIni("winpos=0 400 0 400\n");  // tutor absent; a window that leaves room on the screen
  TLateHelpWindow lateHelp;
  TIdeWindowServices services = Services();
  services.help = &lateHelp;
  form = std::make_unique<TIdeWindow>(std::move(services));
  auto* helpWindow = new THelpWindow(install + "help/", form.get());
  lateHelp.Window = helpWindow;
  form->show();
  QApplication::processEvents();

  EXPECT_EQ(lateHelp.Requests, (std::vector<std::string>{"context 1024"}));
  ASSERT_TRUE(helpWindow->isVisible());
  const QRect area = form->screen()->availableGeometry();
  EXPECT_FALSE(helpWindow->frameGeometry().intersects(form->frameGeometry()));
  EXPECT_TRUE(area.contains(helpWindow->frameGeometry()));
  EXPECT_GE(helpWindow->width(), 320);
  EXPECT_EQ(QApplication::activeWindow(), form.get());
  EXPECT_EQ(QApplication::focusWidget(), form->ScriptEditor(0));
}

// Every stored size, width and count at an extreme: the Perl style string in the registry
// (tab width, gutter width, font size, right margin, wrap column, indent step, tab stop, the
// gutter font's size) and the window size in the settings file. Each gives one message, the
// defaults are used, and the letter and the Tab the user types next land in the text.
TEST_F(IdeWindowStart, StoredSizesNoEditorOrScreenCanShowAreRefusedWithOneMessage) {
  const std::string registryMessage =
      "Invalid data in registry entry \"Software\\Harrowgate\\Quillmate\\Highlighting - PERL\"";
  struct Case {
    const char* styles;  // the Perl style string, or none
    const char* winpos;  // the window position, or none
  } cases[] = {
      {"Tavren6:TBD#10#2000000000", nullptr},  {"Tavren6:TBD#11#-2000000000", nullptr},
      {"Tavren6:GWD#10#2000000000", nullptr},  {"Tavren6:GWD#11#-2000000000", nullptr},
      {"Tavren6:FOS#5#30000", nullptr},        {"Tavren6:FOS#1#0", nullptr},
      {"Tavren6:RMG#10#2000000000", nullptr},  {"Tavren6:WRC#11#-2000000000", nullptr},
      {"Tavren6:IDS#10#2000000000", nullptr},  {"Tavren6:TBC#12#2 2000000000", nullptr},
      {"Tavren6:LNS#5#30000", nullptr},        {"Tavren6:LNS#11#-2147483648", nullptr},
      {nullptr, "0 30000 0 30000"},            {nullptr, "10 -2147483648 10 2147483647"},
  };
  for (const Case& c : cases) {
    const std::string what = c.styles ? c.styles : c.winpos;
    WriteIni(std::string(kSettings) + (c.winpos ? "winpos=" + std::string(c.winpos) + "\n" : ""));
    std::filesystem::remove(dir.file("config/registry.reg"));
    if (c.styles) {
      ASSERT_TRUE(TRegistryStore(dir.file("config/registry.reg"))
                      .WriteString("Software\\Harrowgate\\Quillmate", "Highlighting - PERL", c.styles));
    }
    const size_t before = prompter.Messages().size();
    prompter.AnswerMessage(mrOk);
    TIdeWindow& form = Start();
    ASSERT_EQ(prompter.Messages().size(), before + 1) << what;
    const std::string message = prompter.Messages().back().Text;
    if (c.styles) EXPECT_EQ(message, registryMessage) << what;
    else EXPECT_NE(message.find("does not fit on the screen"), std::string::npos) << what;
    TVizodiVidu& editor = form.ScriptEditor(0)->Control();
    EXPECT_EQ(editor.GetTabDefault(), 4) << what;
    EXPECT_EQ(editor.GetGutter(), 34) << what;
    EXPECT_EQ(editor.GetRightMargin(), 80) << what;
    EXPECT_EQ(editor.GetGutterFont().Size, 8) << what;
    EXPECT_EQ(form.size(), QSize(960, 640)) << what;

    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << what;
    TypeInto(focus, "a");
    KeyTo(focus, Qt::Key_Tab, {}, "\t");
    EXPECT_EQ(editor.Text(), "a\t") << what;
    editor.SetModified(false);
    ASSERT_TRUE(Close()) << what;
  }
}
