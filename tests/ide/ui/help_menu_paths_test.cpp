// The help pages and the manual name menu commands as "Menu | Item": each one is a menu of the
// main window with that item.
#include <QMenu>
#include <QMenuBar>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ide_window_fixture.h"

namespace {

class HelpMenuPaths : public ::testing::Test, public IdeWindowFixture {};

// A caption as it reads: no access-key "&", no trailing "..." or blank.
std::string Plain(QString caption) {
  // For example "&Save As..." becomes "Save As".
  caption.remove('&');
  caption = caption.trimmed();
  if (caption.endsWith("...")) caption.chop(3);
  return caption.trimmed().toStdString();
}

// Menu names may hold "/" and "-", as in "Run/Debug".
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '-'; }

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(HelpMenuPaths, EveryMenuPathInTheHelpPagesAndTheManualExists) {
  WriteIni();
  Start();
  std::map<std::string, std::vector<std::string>> menus;
  // Maps each top-level menu caption to its item captions, with separators left out.
  for (QAction* top : form->menuBar()->actions())
    if (top->menu())
      for (QAction* item : top->menu()->actions())
        if (!item->isSeparator()) menus[Plain(top->text())].push_back(Plain(item->text()));
  ASSERT_TRUE(menus.count("Run/Debug"));

  std::vector<std::filesystem::path> files = {std::filesystem::path(QM_SOURCE_DIR) / "share/GettingStarted.rtf"};
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QM_SOURCE_DIR) / "share/help"))
    if (entry.path().extension() == ".htm") files.push_back(entry.path());
  int paths = 0;
  for (const auto& file : files) {
    const std::string text = Read(file);
    // Each " | " in the text; the search goes on 3 characters past the last one found.
    for (size_t bar = text.find(" | "); bar != std::string::npos; bar = text.find(" | ", bar + 3)) {
      if (bar >= 4 && text.compare(bar - 4, 4, "</a>") == 0) continue;  // the pages' link bar
      size_t start = bar;
      while (start > 0 && IsNameChar(text[start - 1])) --start;
      const std::string menu = text.substr(start, bar - start);
      const std::string rest = text.substr(bar + 3);
      SCOPED_TRACE(file.filename().string() + ": " + menu + " | " + rest.substr(0, 40));
      ++paths;
      ASSERT_TRUE(menus.count(menu)) << "no menu " << menu;
      bool found = false;
      // An item matches when the rest starts with it and the next character is not a letter or
      // digit, so "Step" does not match "Stepping".
      for (const std::string& item : menus[menu])
        found = found || (rest.compare(0, item.size(), item) == 0 &&
                          (rest.size() == item.size() || !std::isalnum(static_cast<unsigned char>(rest[item.size()]))));
      EXPECT_TRUE(found) << "no such item in " << menu;
    }
  }
  // More than five paths found shows the scan really met the help texts.
  EXPECT_GT(paths, 5);
}

}  // namespace
