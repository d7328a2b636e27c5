// The dialogs and tool windows of quilledit as a keyboard user meets them: opened from the
// edit window, Tab and Shift+Tab in reading order, mnemonics unique and leading to their
// controls, Enter presses the default button, Escape closes (keyboard_faults.h).
#include <QAction>
#include <QTest>

#include "editwin/ui/edit_window_fixture.h"
#include "ide/ui/find_dialogs.h"
#include "support/keyboard_faults.h"

namespace {

using keyboard_faults::TWindowCase;

TEST_F(EditWindowTest, EveryWindowServesTheKeyboard) {
  TMainForm& w = Open(dir.write("k.pl", "my $total = 0;\nsub add { $total += 1 }\n"));
  auto key = [&w](Qt::Key k) {
    return [&w, k] {
      QApplication::setActiveWindow(&w);
      Focus(*w.Editor());
      QTest::keyClick(w.Editor(), k, Qt::ControlModifier);
    };
  };
  auto find = [this](QWidget& window) {
    auto* d = qobject_cast<TFindDialog*>(&window);
    ASSERT_NE(d, nullptr);
    d->SetFindText("total");
    Control().SetSelStart(0);
  };
  keyboard_faults::TWindowTable table;
  auto add = [&table](auto&&... row) -> TWindowCase& { return table.Add(std::forward<decltype(row)>(row)...); };
  add("Find", "TFindDialog", key(Qt::Key_F), "Find Next").prepare = find;
  add("Replace", "TReplaceDialog", key(Qt::Key_H), "Find Next").prepare = find;
  add("Subroutine list", "TFormSubs", key(Qt::Key_U), "Go!");
  add("POD Viewer", "TFormPOD", [&w] { w.Button("SpeedButtonPod")->trigger(); });
  for (const TWindowCase& c : table.Rows()) EXPECT_EQ(keyboard_faults::CheckWindow(c), "") << c.name;
}

}  // namespace
