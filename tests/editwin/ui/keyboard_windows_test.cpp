// The dialogs and tool windows of quilledit as a keyboard user meets them: opened from the
// edit window, Tab and Shift+Tab in reading order, mnemonics unique and leading to their
// controls, Enter presses the default button, Escape closes (keyboard_faults.h).
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "editwin/ui/edit_window_fixture.h"
#include "ide/ui/find_dialogs.h"
#include "support/keyboard_faults.h"

namespace {

using keyboard_faults::TWindowCase;

TEST_F(EditWindowTest, EveryWindowServesTheKeyboard) {
  TEditWindow& w = Open(dir.write("k.pl", "my $total = 0;\nsub add { $total += 1 }\n"));
  auto key = [&w](Qt::Key k) {
    return [&w, k] {
      Focus(*w.Editor());
      QTest::keyClick(w.Editor(), k, Qt::ControlModifier);
    };
  };
  // The find text typed before, the caret at the start.
  auto find = [this](QWidget& window) {
    static_cast<TFindDialog&>(window).SetFindText("total");
    Control().SetSelStart(0);
  };
  keyboard_faults::TWindowTable table;
  table.Add("Find", "TFindDialog", key(Qt::Key_F), "Find Next").prepare = find;
  table.Add("Replace", "TReplaceDialog", key(Qt::Key_H), "Find Next").prepare = find;
  table.Add("Subroutine list", "TFormSubs", key(Qt::Key_U), "Go!");
  // The POD viewer starts in its text, to be read and scrolled.
  table.Add("POD Viewer", "TFormPOD", [&w] { w.Button("SpeedButtonPod")->trigger(); }).startsAt = "QTextEdit";
  for (const TWindowCase& c : table.Rows()) EXPECT_EQ(keyboard_faults::CheckWindow(c), "") << c.name;
}

// Each menu, the menu bar and the editor's pop-up menu give each shown item its own access key;
// the File menu's items have one each too.
TEST_F(EditWindowTest, AccessKeysAreUniquePerMenu) {
  TEditWindow& w = Open(dir.write("k.pl", "print 1;\n"));
  EXPECT_EQ(keyboard_faults::MenuBarMnemonicFaults(*w.menuBar()), "");
  auto* popup = w.findChild<QMenu*>("EditorPopupMenu");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(keyboard_faults::PopupMnemonicFaults(*popup, "pop-up menu"), "");
  auto* file = w.findChild<QMenu*>("FileMenu");
  ASSERT_NE(file, nullptr);
  for (QAction* a : file->actions()) {
    if (a->isSeparator()) continue;
    EXPECT_FALSE(keyboard_faults::Mnemonic(a->text()).isNull()) << a->text().toStdString();
  }
}

}  // namespace
