// The command table of the main window.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ide/main_window_commands.h"

TEST(MainWindowCommands, NoKeyIsBoundTwiceInOneMenu) {
  // Keys are grouped per place, so one shortcut may serve the main menu and the popup menu but may
  // not serve two rows in the same place.
  std::map<TCommandPlace, std::map<TShortCut, std::string>> keys;
  for (const TCommandRow& row : MainWindowCommands()) {
    if (row.shortCut.empty()) continue;
    // A non-empty shortcut text that does not parse comes back as scNone and fails here, naming
    // the row.
    const TShortCut sc = row.ShortCutValue();
    ASSERT_NE(sc, scNone) << row.name << " " << row.shortCut;
    // emplace leaves an existing key alone, so when fresh is false it->second is the earlier row,
    // which the message reports next to the current one.
    auto [it, fresh] = keys[row.place].emplace(sc, row.name);
    EXPECT_TRUE(fresh) << row.shortCut << ": " << it->second << " and " << row.name;
  }
  // These are counts of distinct bound keys per place, so adding or dropping a shortcut means
  // changing them.
  EXPECT_EQ(keys[TCommandPlace::MainMenu].size(), 31u);
  EXPECT_EQ(keys[TCommandPlace::PopupMenu].size(), 10u);
}

TEST(MainWindowCommands, NamesAreUniqueAndMenusComeBeforeTheirItems) {
  std::set<std::pair<TCommandPlace, std::string>> seen;
  for (const TCommandRow& row : MainWindowCommands()) {
    EXPECT_TRUE(seen.emplace(row.place, row.name).second) << row.name;
    if (!row.parent.empty()) {
      // The parent must already be in seen for the same place, so a menu row has to come earlier
      // in the table than the items under it.
      EXPECT_TRUE(seen.count({row.place, row.parent})) << row.name;
    }
  }
  int buttons = 0;
  for (const TCommandRow& row : MainWindowCommands()) buttons += row.kind == TCommandKind::Button;
  EXPECT_EQ(buttons, 29);
}

// Every item and button runs a handler (the window's switch covers every id), and no handler
// is left without a row that runs it.
TEST(MainWindowCommands, EveryRowRunsAHandlerAndEveryHandlerHasARow) {
  std::set<TCommandId> used;
  for (const TCommandRow& row : MainWindowCommands()) {
    if (row.kind != TCommandKind::Menu) {
      EXPECT_NE(row.handler, TCommandId::None) << row.name;
    }
    // Menu rows may carry None; adding it to used does no harm because the check below starts
    // after None.
    used.insert(row.handler);
  }
  // Each id strictly between None and Count must be run by at least one row.
  for (int id = static_cast<int>(TCommandId::None) + 1; id < static_cast<int>(TCommandId::Count); ++id)
    EXPECT_TRUE(used.count(static_cast<TCommandId>(id))) << "no row runs handler " << id;
  // The numbered items know their number.
  EXPECT_EQ(FindCommand(TCommandPlace::PopupMenu, "GotoBookmarkPop7")->number, 7);
  // The number is held on the row and is not the name's digits: "s15" carries 14.
  EXPECT_EQ(FindCommand(TCommandPlace::MainMenu, "s15")->number, 14);
}

TEST(MainWindowCommands, CaptionsAndHintsAsShown) {
  EXPECT_EQ(FindCommand(TCommandPlace::MainMenu, "FileClose")->caption, "&Close ");
  EXPECT_EQ(FindCommand(TCommandPlace::MainMenu, "ToolsToggleTimer")->caption, "&Toggle Timer at Cursor ");
  EXPECT_EQ(FindCommand(TCommandPlace::MainMenu, "RunWithStrict")->caption, "Run wit&h \"Strict\"");
  EXPECT_EQ(StripAccessKey("Sa&ve All"), "Save All");
  // A doubled ampersand stands for one literal "&", while a single one marks the access key and is
  // dropped.
  EXPECT_EQ(StripAccessKey("A && B"), "A & B");
  EXPECT_EQ(HintTooltip(FindCommand(TCommandPlace::SpeedBar, "CutButton")->caption), "Cut");
  EXPECT_EQ(HintTooltip("Save"), "Save");
}
