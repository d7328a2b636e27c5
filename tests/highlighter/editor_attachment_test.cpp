// The settings in use follow the highlighter of the active slot.
#include <memory>

#include "editor/control/control_parts.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/editor_fixture.h"
#include "highlighter/options/working_settings_scope.h"
#include "highlighter/vizodi_vidu_parser.h"

namespace {
class AttachmentTest : public EditorTest {};

TEST_F(AttachmentTest, TheActiveSlotSuppliesTheSettings) {
  TVizodiViduParser perl, html;
  perl.Settings().LanguageName = "Perl";
  html.Settings().LanguageName = "HTML";
  perl.Settings().TabDefault = 8;
  c.InstallNewParser(2, &html);
  EXPECT_EQ(TControlParts::Slots(c).FSettings, &TControlParts::Slots(c).FOwnSettings);  // slot 2 is not the active one
  c.InstallNewParser(1, &perl);
  EXPECT_EQ(TControlParts::Slots(c).FSettings, &perl.Settings());
  EXPECT_EQ(c.GetTabDefault(), 8);
  EXPECT_EQ(c.GetLanguageNames(), (std::vector<std::string>{"Perl", "HTML"}));
  c.SetActiveParser(2);
  EXPECT_EQ(TControlParts::Slots(c).FSettings, &html.Settings());
  c.SetActiveParser(3);  // an empty slot: the private settings
  EXPECT_EQ(TControlParts::Slots(c).FSettings, &TControlParts::Slots(c).FOwnSettings);
  c.SetActiveParser(1);
  EXPECT_EQ(TControlParts::Slots(c).FSettings, &perl.Settings());
  // Each settings object counts the editors that use it.
  EXPECT_EQ(TControlParts::Slots(c).FOwnSettings.ResourceUsers, 0);
  EXPECT_GE(perl.Settings().ResourceUsers, 1);
  c.InstallNewParser(1, nullptr);
  c.InstallNewParser(2, nullptr);
  EXPECT_EQ(TControlParts::Slots(c).FSettings, &TControlParts::Slots(c).FOwnSettings);
  EXPECT_EQ(perl.Settings().ResourceUsers, 0);
  EXPECT_EQ(html.Settings().ResourceUsers, 0);
  EXPECT_TRUE(c.GetLanguageNames().empty());
}

TEST_F(AttachmentTest, ChoosingTheActiveSlotAgainKeepsTheEditorRegistered) {
  TVizodiViduParser perl;
  c.InstallNewParser(1, &perl);
  c.SetActiveParser(1);
  c.SetActiveParser(1);
  const auto& editors = perl.Settings().Editors;
  EXPECT_EQ(std::count(editors.begin(), editors.end(), &c), 1);
}

TEST_F(AttachmentTest, ABadSlotNumberRaisesAndChangesNothing) {
  TVizodiViduParser perl;
  c.InstallNewParser(1, &perl);
  for (int32_t bad : {0, 7}) {
    try {
      c.SetActiveParser(bad);
      ADD_FAILURE() << bad;
    } catch (const EVizodiVidu& e) {
      EXPECT_EQ(e.Message(), "Parser index out of range");
    }
    EXPECT_EQ(c.GetActiveParser(), 1);
    EXPECT_EQ(TControlParts::Slots(c).FSettings, &perl.Settings());
  }
  c.InstallNewParser(1, nullptr);
}

TEST_F(AttachmentTest, AHighlighterThatGoesLeavesThePrivateSettings) {
  SetText("print 1;\r");
  auto perl = std::make_unique<TVizodiViduParser>();
  c.InstallNewParser(1, perl.get());
  c.InstallNewParser(4, perl.get());
  perl->Settings().Options |= smoLineNumbers;
  EXPECT_TRUE(c.HasOption(smoLineNumbers));
  perl.reset();
  EXPECT_EQ(TControlParts::Slots(c).FSettings, &TControlParts::Slots(c).FOwnSettings);
  EXPECT_EQ(c.GetCurrentParser(), nullptr);
  EXPECT_EQ(TControlParts::Slots(c).FParsers[3], nullptr);
  EXPECT_FALSE(c.HasOption(smoLineNumbers));
  // The control keeps working on its own settings.
  Select(0, 0);
  Replace("x");
  EXPECT_EQ(c.Text(), "xprint 1;\r");
}

TEST_F(AttachmentTest, ASettingsChangeOfWordWrapReWrapsTheText) {
  TVizodiViduParser perl;
  perl.Settings().Options |= smoWordWrap;
  perl.Settings().WordWrapColumn = 10;
  SetText("a line that is longer than ten columns\r");
  c.InstallNewParser(1, &perl);
  EXPECT_GT(c.Document().NumLines, 2);
  EXPECT_FALSE(TControlParts::Slots(c).FWrapChanged);
  c.InstallNewParser(1, nullptr);
  EXPECT_EQ(c.Document().NumLines, 1);
}

// While the options dialog serves its working copy, an editor of the language painted behind
// it is lexed for the rows it shows (rows get codes only once read). That lexing must not
// attach it to the copy: the copy's end would take the highlighter from it. Both kinds: an
// editor the scope set aside, and the one that opened the dialog (detached meanwhile).
TEST_F(AttachmentTest, AnEditorLexedWhileTheOptionsCopyIsServedKeepsItsHighlighter) {
  for (const bool opener : {false, true}) {
    SCOPED_TRACE(opener);
    TVizodiViduParser perl;
    SetText("print 1;\rprint 2;\r");
    c.InstallNewParser(1, &perl);
    ASSERT_EQ(c.Document().FirstLine()->Formats(), nullptr);
    if (opener) perl.Notification(&c, opRemove);
    {
      TWorkingSettingsScope scope(perl);
      c.HighlightRows(c.Document().FirstLine(), c.Document().NumLines);
      EXPECT_NE(c.Document().FirstLine()->Formats(), nullptr);
      EXPECT_TRUE(perl.Editors().empty());
    }
    if (opener) perl.AttachEditor(&c);
    EXPECT_EQ(c.GetCurrentParser(), &perl);
    EXPECT_EQ(TControlParts::Slots(c).FSettings, &perl.Settings());
    EXPECT_EQ(perl.Editors(), std::vector<TParserClient*>{&c});
    c.InstallNewParser(1, nullptr);
  }
}
}  // namespace
