// The small controls of the editor options dialog: colour button and palette, spin buttons,
// the hot-key box and the key assignment dialog.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimerEvent>

#include "highlighter/ui/color_button.h"
#include "highlighter/ui/key_assign_dialog.h"
#include "highlighter/ui/sm_hot_key.h"
#include "highlighter/ui/spin_button.h"
#include "options_fixture.h"

namespace {
// Fires TIMER as its time running out would.
void Fire(QTimer& timer) {
  // sendEvent delivers the event at once, and the timer id matches the timer's own, so the timer
  // takes it as its timeout without the test waiting out the interval.
  QTimerEvent event(timer.timerId());
  QApplication::sendEvent(&timer, &event);
}

TEST(ColorButton, PaletteDropsBelowOrAboveNearTheBottom) {
  QWidget window;
  window.setGeometry(100, 100, 300, 200);
  TDFSColorButton button(&window);
  button.setGeometry(10, 10, 124, 22);
  window.show();
  // A click opens the palette, and Palette() returns it while it is open.
  button.click();
  ASSERT_NE(button.Palette(), nullptr);
  // With room below the button, the palette's top-left corner sits at the button's bottom-left
  // corner in global coordinates.
  EXPECT_EQ(button.Palette()->pos(), button.mapToGlobal(QPoint(0, button.height())));
  // Escape closes the palette; processEvents lets the close take effect before Palette() is
  // checked for null.
  KeyTo(button.Palette(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(button.Palette(), nullptr);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The window moves to 60 pixels above the bottom of the available screen, which leaves the
  // palette too little room below the button.
  window.move(100, screen.bottom() - 60);
  QApplication::processEvents();
  button.click();
  ASSERT_NE(button.Palette(), nullptr);
  // The palette then opens above the button, with its top expected 121 pixels above the button's
  // top.
  EXPECT_EQ(button.Palette()->y(), button.mapToGlobal(QPoint(0, 0)).y() - 121);
  // The palette is closed so it does not stay open after the test.
  button.Palette()->close();
}

TEST(ColorButton, AStartColourOutsideTheGridIsTheExtraSquare) {
  TDFSColorButton button;
  // 0x123456 matches no grid square, so the palette marks no current square (-1, -1) and holds the
  // colour as its extra colour.
  button.SetColor(0x123456);
  int changes = 0;
  button.OnColorChange = [&](QObject*) { ++changes; };
  button.show();
  button.click();
  TTSM_DFSColorButtonPalette* palette = button.Palette();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->CurrentSquare(), QPoint(-1, -1));
  EXPECT_EQ(palette->OtherColor(), 0x123456);
  // A grid square first, then the extra square.
  ClickAt(palette, palette->SquareRect({1, 2}).center());
  QApplication::processEvents();
  // Square (1, 2) is expected to hold pure red.
  EXPECT_EQ(button.Color(), RGB(255, 0, 0));
  button.click();
  palette = button.Palette();
  ASSERT_NE(palette, nullptr);
  // Opened again, the palette marks the square whose colour the button now holds.
  EXPECT_EQ(palette->CurrentSquare(), QPoint(1, 2));
  palette->SetOtherColor(0x123456);
  // After SetOtherColor, a click on square (0, 0) is expected to pick that extra colour.
  ClickAt(palette, palette->SquareRect({0, 0}).center());
  QApplication::processEvents();
  EXPECT_EQ(button.Color(), 0x123456);
  // Each of the two picks fires OnColorChange once.
  EXPECT_EQ(changes, 2);
}

TEST(ColorButton, CustomColoursRoundTripThroughOther) {
  TDFSColorButton button;
  // The custom colour at column 3 of row 1 should reach the dialog as its third entry, "ColorC".
  button.CustomColors.SetColors(3, 1, 0x00AA00);
  std::vector<std::string> seen;
  int round = 0;
  // This stands in for the colour dialog. It records the list it is given, rewrites the first two
  // entries, sets a colour, and reports a cancel on the first call and an accept on the second.
  button.ColorDialog = [&](TColor& color, std::vector<std::string>& custom) {
    seen = custom;
    custom[0] = "ColorA=00112233";
    custom[1] = "ColorB=nothex";
    color = 0x445566;
    return ++round == 2;  // cancelled first, accepted then
  };
  button.show();
  button.click();
  button.Palette()->OtherButton()->click();
  // The dialog gets all 16 custom colour entries.
  ASSERT_EQ(seen.size(), 16u);
  // Column 3 of row 1 maps to index 2, letter C, with the colour written as eight hex digits.
  EXPECT_EQ(seen[2], "ColorC=0000AA00");
  EXPECT_NE(button.Palette(), nullptr);  // still open after a cancelled dialog
  KeyTo(button.Palette(), Qt::Key_Escape);  // nothing chosen
  QApplication::processEvents();
  // Escape with nothing chosen leaves the button's colour at 0.
  EXPECT_EQ(button.Color(), 0);
  // Cancelled, the custom colours were kept all the same.
  EXPECT_EQ(button.CustomColors.Colors(1, 1), 0x112233);
  // "nothex" cannot be read as hex, so column 2 of row 1 becomes white.
  EXPECT_EQ(button.CustomColors.Colors(2, 1), 0xFFFFFF);
  button.click();
  button.Palette()->OtherButton()->click();
  QApplication::processEvents();
  EXPECT_EQ(button.Color(), 0x445566);
  // An accepted dialog sets the dialog's colour and closes the palette.
  EXPECT_EQ(button.Palette(), nullptr);
}

TEST(ColorButton, AnOutsideClickClosesThePalette) {
  QWidget window;
  TDFSColorButton button(&window);
  window.resize(300, 200);
  window.show();
  button.click();
  ASSERT_NE(button.Palette(), nullptr);
  // A click at (250, 150) on the window, away from the palette, closes it and leaves the colour
  // unchanged.
  ClickAt(&window, QPoint(250, 150));
  QApplication::processEvents();
  EXPECT_EQ(button.Palette(), nullptr);
  EXPECT_EQ(button.Color(), 0);
}

TEST(SpinButton, MinimumWidthAndRepeatTimer) {
  TSpinButton spin;
  // The spin button is asked for a width of 8 and is expected to take 15 as its minimum.
  spin.SetBounds(0, 0, 8, 17);
  EXPECT_EQ(spin.width(), 15);
  int ups = 0;
  spin.OnUpClick = [&](QObject*) { ++ups; };
  spin.show();
  TTimerSpeedButton* up = spin.UpButton();
  // The press carries both the local point and its global mapping, so the up button handles it as
  // a real mouse press.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(up->mapToGlobal(QPoint(3, 3))), Qt::LeftButton,
                    Qt::LeftButton, {}, QPointingDevice::primaryPointingDevice());
  QApplication::sendEvent(up, &press);
  // A press starts the repeat timer with a first delay of 400 ms.
  EXPECT_TRUE(up->RepeatTimer().isActive());
  EXPECT_EQ(up->RepeatTimer().interval(), 400);
  // The first repeat shortens the interval to 100 ms for the repeats that follow, and each repeat
  // counts as one up click.
  Fire(up->RepeatTimer());
  EXPECT_EQ(up->RepeatTimer().interval(), 100);
  Fire(up->RepeatTimer());
  EXPECT_EQ(ups, 2);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(up->mapToGlobal(QPoint(3, 3))),
                      Qt::LeftButton, Qt::NoButton, {}, QPointingDevice::primaryPointingDevice());
  QApplication::sendEvent(up, &release);
  EXPECT_FALSE(up->RepeatTimer().isActive());
  // The release stops the timer and also fires the button's ordinary click, which brings the count
  // from two to three.
  EXPECT_EQ(ups, 3);  // the click of the release
  // Only the Up key fires OnUpClick, so the count goes from 3 to 4.
  KeyTo(&spin, Qt::Key_Down);
  KeyTo(&spin, Qt::Key_Up);
  EXPECT_EQ(ups, 4);
}

// Every combination is recorded but plain Tab, Shift+Tab and Escape, the ways on and out.
TEST(HotKey, CapturesEveryKeyButTheWaysOut) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
  } cases[] = {{Qt::Key_Escape, Qt::ShiftModifier, "Shift+Esc"},
               {Qt::Key_Escape, {}, "Shift+Esc"},
               {Qt::Key_Tab, Qt::ControlModifier, "Ctrl+Tab"},
               {Qt::Key_Tab, {}, "Ctrl+Tab"},
               {Qt::Key_Return, {}, "Enter"},
               {Qt::Key_K, Qt::ControlModifier, "Ctrl+K"},
               {Qt::Key_X, Qt::AltModifier, "Alt+X"}};
  TSM_HotKey box;
  // Key presses are sent in turn. After plain Escape and plain Tab, the text is expected to stay
  // what it was, because those keys are not recorded.
  for (const Case& c : cases) {
    KeyTo(&box, c.key, c.modifiers);
    EXPECT_EQ(box.text().toStdString(), c.text);
  }
  // A modifier key pressed on its own leaves the last combination in place.
  KeyTo(&box, Qt::Key_Control, Qt::ControlModifier);  // a modifier alone changes nothing
  EXPECT_EQ(box.text().toStdString(), "Alt+X");
  // With AddAltToPlainKeys set, a key without modifiers is recorded with Alt added; a key that
  // already has Ctrl is recorded as it is.
  box.AddAltToPlainKeys = true;
  KeyTo(&box, Qt::Key_J, {});
  EXPECT_EQ(box.text().toStdString(), "Alt+J");
  KeyTo(&box, Qt::Key_J, Qt::ControlModifier);
  EXPECT_EQ(box.text().toStdString(), "Ctrl+J");
}

TEST(KeyAssignDialog, TwoStepsAndTheirButtons) {
  TKeyAssignDialog dialog;
  // Zero keys and kpeADD give the Add title. Next stays disabled until a first key is captured.
  dialog.Prepare(0, 0, "Undo", "first", "second", kpeADD);
  EXPECT_EQ(dialog.windowTitle(), "Add new key pair for: Undo");
  EXPECT_FALSE(dialog.NextButton()->isEnabled());
  KeyTo(dialog.FirstKey(), Qt::Key_K, Qt::ControlModifier);
  EXPECT_TRUE(dialog.NextButton()->isEnabled());
  // Back is disabled on the first step, since there is no earlier step.
  EXPECT_FALSE(dialog.BackButton()->isEnabled());
  dialog.NextButton()->click();
  EXPECT_EQ(dialog.Step(), 2);
  // On the second step, the Next button becomes Finish.
  EXPECT_EQ(dialog.NextButton()->text(), "Finish");
  // Clear is enabled only while the second key box holds a key.
  EXPECT_FALSE(dialog.ClearSecondKeyButton()->isEnabled());
  KeyTo(dialog.SecondKey(), Qt::Key_Q);
  EXPECT_TRUE(dialog.ClearSecondKeyButton()->isEnabled());
  dialog.BackButton()->click();
  EXPECT_EQ(dialog.Step(), 1);
  // Preparing again with an existing pair in edit mode changes the title and fills the second box
  // with 'Q'.
  dialog.Prepare(scCtrl | 'K', 'Q', "Undo", "first", "second", kpeEDIT);
  EXPECT_EQ(dialog.windowTitle(), "Edit key pair for: Undo");
  EXPECT_EQ(dialog.SecondKey()->text(), "Q");
}

TEST(KeyAssignDialog, FinishWithAnEmptySecondStepGivesASingleKey) {
  TKeyAssignDialog dialog;
  // A zero-delay single shot runs once Execute's modal loop is running, so the lambda works on the
  // dialog while it is shown.
  QTimer::singleShot(0, [&] {
    // Return is captured as the first key instead of pressing the dialog's default button.
    KeyTo(dialog.FirstKey(), Qt::Key_Return);  // captured, not pressing a button
    // Next moves to the second step, and the second click on the same button, now Finish, closes
    // the dialog with the second step left empty.
    dialog.NextButton()->click();
    dialog.NextButton()->click();
  });
  // Both start at 1, so the test can see that Execute writes each of them.
  TShortCut first = 1, second = 1;
  EXPECT_TRUE(dialog.Execute(first, second, "Undo", "a", "b", kpeADD));
  EXPECT_EQ(first, VK_RETURN);
  // An empty second step gives a second key of 0.
  EXPECT_EQ(second, 0);
  QTimer::singleShot(0, [&] {
    KeyTo(dialog.FirstKey(), Qt::Key_F5);
    dialog.reject();
  });
  EXPECT_FALSE(dialog.Execute(first, second, "Undo", "a", "b", kpeADD));
  // A rejected dialog still writes the captured first key into FIRST.
  EXPECT_EQ(first, VK_F5);  // overwritten even so; the caller ignores it
}

// Plain Tab, Shift+Tab and Escape are the ways on and out: the capture box records Ctrl+Tab and
// Shift+Escape, but Tab moves to the next control and Escape cancels the dialog.
TEST(KeyAssignDialog, TabAndEscapeLeaveTheCaptureBox) {
  TKeyAssignDialog dialog;
  bool tabbed = false, backTabbed = false;
  QTimer::singleShot(0, [&] {
    // Ctrl+Tab is captured as a key, unlike plain Tab, which follows.
    KeyTo(dialog.FirstKey(), Qt::Key_Tab, Qt::ControlModifier);
    // Plain Tab moves the focus out of the capture box.
    KeyTo(dialog.FirstKey(), Qt::Key_Tab);
    tabbed = dialog.focusWidget() != dialog.FirstKey();
    dialog.FirstKey()->setFocus();
    // Shift+Tab arrives as Key_Backtab with Shift held and moves the focus back out.
    KeyTo(dialog.FirstKey(), Qt::Key_Backtab, Qt::ShiftModifier);
    backTabbed = dialog.focusWidget() != dialog.FirstKey();
    dialog.FirstKey()->setFocus();
    // Escape cancels the dialog, so Execute returns false.
    KeyTo(dialog.FirstKey(), Qt::Key_Escape);
  });
  TShortCut first = 0, second = 0;
  EXPECT_FALSE(dialog.Execute(first, second, "Undo", "a", "b", kpeADD));
  EXPECT_TRUE(tabbed);
  EXPECT_TRUE(backTabbed);
  // The Ctrl+Tab captured earlier is still written to FIRST despite the cancel.
  EXPECT_EQ(first, scCtrl | VK_TAB);
}
}  // namespace
