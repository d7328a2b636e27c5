// Settings shared by several editors: whose events the shared objects reach, and how a change
// reaches every editor.
#include <memory>

#include "editor/control/control_parts.h"
#include "editor/editor_fixture.h"

namespace {
// An editor that records the template expansions and commands it receives.
class TRecordingEditor : public TCustomVizodiVidu {
 public:
  void TemplateFire(TObject&, const std::string& name, std::string&) override { Fired.push_back(name); }
  void KeyRecognised(TObject&, int32_t& code) override { Commands.push_back(code); }
  std::vector<std::string> Fired;
  std::vector<int32_t> Commands;
};

// Makes EDITOR use the settings of OWNER, as editors of one highlighter do.
void Share(TCustomVizodiVidu& editor, TCustomVizodiVidu& owner) {
  TControlParts::Slots(editor).FSettings = &TControlParts::Slots(owner).FOwnSettings;
  TControlParts::Slots(owner).FOwnSettings.AddRef(&editor);
}

TEST(SettingsWiring, SharedObjectsReportToTheEditorLastFocused) {
  TRecordingEditor first, second;
  Share(second, first);
  std::string replacement;
  TObject sender;
  first.Perform(WM_SETFOCUS, 0, 0);
  first.Templates().OnFire(sender, "one", replacement);
  second.Perform(WM_SETFOCUS, 0, 0);
  second.Templates().OnFire(sender, "two", replacement);
  int32_t code = 7;
  second.Settings().KeyMap().OnCommand(sender, code);
  EXPECT_EQ(first.Fired, std::vector<std::string>{"one"});
  EXPECT_EQ(second.Fired, std::vector<std::string>{"two"});
  EXPECT_EQ(second.Commands, std::vector<int32_t>{7});
  EXPECT_TRUE(first.Commands.empty());
}

TEST(SettingsWiring, ChangesReachEveryEditorOfTheSettings) {
  TCustomVizodiVidu first, second;
  Share(second, first);
  int changes[2] = {0, 0};
  first.OnChange = [&](TObject*) { ++changes[0]; };
  second.OnChange = [&](TObject*) { ++changes[1]; };
  first.Perform(SM_OPTIONS, smSet, static_cast<intptr_t>(first.Settings().Options ^ smoShowRMargin));
  EXPECT_GE(changes[0], 1);
  EXPECT_GE(changes[1], 1);
  EXPECT_TRUE(TControlParts::View(second).FScreenInvalid);
}

TEST(SettingsWiring, FontChangesGoIntoTheSettings) {
  TCustomVizodiVidu c;
  c.SetFont({"Lucida Console", 12, 0, clWindowText, 0});
  EXPECT_EQ(c.Settings().FontName, "Lucida Console");
  EXPECT_EQ(c.Settings().FontSize, 12);
  EXPECT_EQ(c.Settings().FontCharSet, 0);
  // Settings with another font give it back to the control.
  c.Settings().FontName = "Courier New";
  c.Settings().FontSize = 9;
  c.Perform(SM_APPLYSETTINGS, 0, 0);
  EXPECT_EQ(c.GetFont().Name, "Courier New");
  EXPECT_EQ(c.GetFont().Size, 9);
}

TEST(SettingsWiring, CaretWithinLineAndSmallProperties) {
  TCustomVizodiVidu c;
  c.SetVersion("9.9");
  EXPECT_EQ(c.GetVersion(), "3.00.39");
  c.SetAbout("written");
  EXPECT_EQ(c.GetAbout(), "written");
  std::string_view text = "ab\tc\rx";
  c.Perform(SM_REPLACESEL, 0, reinterpret_cast<intptr_t>(&text));
  EXPECT_TRUE(c.IsCaretWithinLine(4, 0));  // c sits in column 4 after the tab
  EXPECT_FALSE(c.IsCaretWithinLine(5, 0));
  EXPECT_FALSE(c.IsCaretWithinLine(0, 7));
  c.SetSelLineStyle(lsLF);
  EXPECT_EQ(TControlParts::Store(c)->SelLineStyle, lsLF);
}
}  // namespace
