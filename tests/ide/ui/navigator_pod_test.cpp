// The subroutine navigator and the POD viewer on real editors.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include "editor/control/caret_control.h"
#include "ide/ui/edit_host_fixture.h"
#include "ide/ui/form_pod.h"
#include "ide/ui/form_subs.h"
#include "support/visible_difference.h"

namespace {
// Collects one column's text from every top-level row in display order, so a whole column can be
// compared with one expected list; an empty tree gives an empty list.
QStringList Column(QTreeWidget& list, int column) {
  QStringList texts;
  for (int i = 0; i < list.topLevelItemCount(); ++i) texts << list.topLevelItem(i)->text(column);
  return texts;
}
}  // namespace

TEST_F(EditUiTest, NavigatorListsDefinitionsAndGoesToTheChosenOne) {
  SetText("use strict;\r  sub foo {\r}\rmy $s = sub {\r};\r# a sub here\rsub bar($$) # x\r{}\r");
  comp.SubroutineNavigatorClick();
  TFormSubs& nav = comp.Navigator();
  ASSERT_TRUE(nav.isVisible());
  EXPECT_EQ(Column(nav.Subroutines(), 1), (QStringList{"0002", "0007"}));
  EXPECT_EQ(Column(nav.Subroutines(), 2), (QStringList{"foo ", "bar($$) "}));
  // Go! moves the editor the list was read from, even when another one is active now.
  host.active = 1;
  nav.Subroutines().setCurrentItem(nav.Subroutines().topLevelItem(1));
  nav.ButtonGo().click();
  EXPECT_FALSE(nav.isVisible());
  // Row 7, column 1 is the start of bar's line, matching the "0007" entry chosen above, while
  // editor 1's selection stays empty.
  EXPECT_EQ(C(0).Caret().GetVisibleRow(), 7);
  EXPECT_EQ(C(0).Caret().GetVisibleColumn(), 1);
  EXPECT_EQ(Sel(1), (TChRange{0, 0}));
}

TEST_F(EditUiTest, NavigatorSortIsSavedAndReadBack) {
  SetText("sub zed {\rsub alpha {\r");
  comp.SubroutineNavigatorClick();
  TFormSubs& nav = comp.Navigator();
  EXPECT_EQ(Column(nav.Subroutines(), 2), (QStringList{"zed ", "alpha "}));
  // Clicking the name column reorders the rows by name, so alpha moves ahead of zed.
  nav.ColumnClick(2);
  EXPECT_EQ(Column(nav.Subroutines(), 2), (QStringList{"alpha ", "zed "}));
  nav.CheckMaximized().setChecked(true);
  nav.ButtonCancel().click();
  // Cancel still stores the sort mode and the maximized box: 1 for the name sort, and 1 for the
  // checked box.
  EXPECT_EQ(host.settings.ReadInt(TSetting::subsort), 1);
  EXPECT_EQ(host.settings.ReadInt(TSetting::submax), 1);
  // Reopening reads both settings back, so the name sort and the checked box return without
  // further clicks.
  comp.SubroutineNavigatorClick();
  EXPECT_EQ(nav.SortMode(), TSubSort::ByName);
  EXPECT_EQ(Column(nav.Subroutines(), 0), (QStringList{"alpha ", "zed "}));  // the key column
  EXPECT_TRUE(nav.CheckMaximized().isChecked());
  // Clicking the line column switches back to the line sort, which is stored as 0.
  nav.ColumnClick(1);
  nav.ButtonCancel().click();
  EXPECT_EQ(host.settings.ReadInt(TSetting::subsort), 0);
}

TEST_F(EditUiTest, PodViewerShowsHeadingsAndText) {
  // The "=head1" inside the print string is not at a line start, so only the block between "=head1
  // NAME" and "=cut" becomes POD.
  SetText("my $x;\r=head1 NAME\rA text line\r=cut\rprint \"=head1 no\";\r");
  comp.PodViewerClick();
  TFormPOD& pod = comp.PodViewer();
  ASSERT_TRUE(pod.isVisible());
  EXPECT_EQ(pod.windowTitle(), "pod: script.pl");
  EXPECT_FALSE(pod.windowFlags() & Qt::WindowStaysOnTopHint);  // a dialog comes in front of it
  QTextDocument* doc = pod.PodText().document();
  EXPECT_EQ(doc->toPlainText(), "NAME\nA text line\n");
  const QTextCharFormat heading = doc->begin().begin().fragment().charFormat();
  EXPECT_EQ(heading.fontPointSize(), 12);
  EXPECT_EQ(heading.fontWeight(), QFont::Bold);
  const QTextCharFormat body = doc->begin().next().begin().fragment().charFormat();
  EXPECT_EQ(body.fontPointSize(), 8);
  // Two entries: one besides the single heading, which sits at index 1.
  EXPECT_EQ(pod.PodContents().count(), 2);
  EXPECT_EQ(pod.PodContents().itemText(1), "NAME");
  // A script without POD replaces the old text with a fixed message on the next open.
  SetText("print 1;\r");
  comp.PodViewerClick();
  EXPECT_EQ(doc->toPlainText(), "This module does not contain any pod documentation.");
}

TEST_F(EditUiTest, PodViewerFindsHeadingsPastTheFiveHundredth) {
  std::string text;
  // 600 headings H0 to H599, each followed by one text line.
  for (int i = 0; i < 600; ++i) text += "=head1 H" + std::to_string(i) + "\rtext " + std::to_string(i) + "\r";
  SetText(text);
  comp.PodViewerClick();
  TFormPOD& pod = comp.PodViewer();
  // 601 entries: one extra at index 0, so entry i stands for heading H(i-1); the checked indexes
  // 500 and 501 straddle the five-hundredth heading.
  ASSERT_EQ(pod.PodContents().count(), 601);
  for (int index : {1, 500, 501, 600}) {
    pod.ContentsChoice(index);
    const QTextCursor cursor = pod.PodText().textCursor();
    EXPECT_EQ(cursor.block().text(), QString("H%1").arg(index - 1)) << index;
  }
}

TEST_F(EditUiTest, PodViewerPrintsToPdfCopiesBothFormatsAndReportsAFailedSave) {
  SetText("=head1 NAME\rB<bold> text\r=cut\r");
  comp.PodViewerClick();
  TFormPOD& pod = comp.PodViewer();
  const std::string pdf = host.dir.file("pod.pdf");
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  pod.PrintTo(printer);
  // Only the PDF signature at the start of the file is checked, not its content.
  EXPECT_EQ(ReadFileBytes(pdf).substr(0, 5), "%PDF-");

  pod.PodText().selectAll();
  pod.CopyButton().click();
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_TRUE(data);
  // The plain text drops the B<> markup and keeps "bold".
  EXPECT_EQ(data->text(), "NAME\nbold text\n");
  const std::string rtf = data->data("text/rtf").toStdString();
  // RTF gives sizes in half-points, so \fs24 is the 12-point bold heading seen in the viewer.
  EXPECT_NE(rtf.find("\\b\\fs24 NAME\\par"), std::string::npos) << rtf;

  const std::string good = host.dir.file("pod.rtf");
  host.prompter.AnswerSave(good);
  pod.SaveButton().click();
  EXPECT_EQ(ReadFileBytes(good).substr(0, 6), "{\\rtf1");
  EXPECT_EQ(host.prompter.Asked().back().Dialog.DefaultExt, "rtf");
  // "plain" is an ordinary file, so no path under it can be created and the save must fail.
  const std::string blocked = host.dir.write("plain", "x") + "/pod.rtf";
  // The OK answer is queued before the click, so the error message is dismissed without waiting
  // for input.
  host.prompter.AnswerSave(blocked).AnswerMessage(mrOk);
  pod.SaveButton().click();
  EXPECT_NE(host.prompter.Messages().back().Text.find(blocked), std::string::npos);
}

// A settings file that cannot be written: the message names it and the window still closes.
TEST_F(EditUiTest, NavigatorReportsASettingsFileItCannotWrite) {
  // The same ordinary-file trick makes the settings path unwritable.
  TSettingsFile blocked(host.dir.write("plain", "x") + "/quillmate2.ini");
  host.settingsOverride = &blocked;
  SetText("sub a {\r");
  comp.SubroutineNavigatorClick();
  // Cancel writes the settings, so the answer to the error message must be queued before that
  // click.
  host.prompter.AnswerMessage(mrOk);
  comp.Navigator().ButtonCancel().click();
  EXPECT_FALSE(comp.Navigator().isVisible());
  ASSERT_EQ(host.prompter.Messages().size(), 1u);
  EXPECT_NE(host.prompter.Messages()[0].Text.find(blocked.Path()), std::string::npos);
}

// The navigator's list shows when it holds the focus, without rows too: clicked into, it
// looks otherwise than once the focus has gone to a button.
TEST_F(EditUiTest, TheNavigatorListShowsThatItHoldsTheFocusEmptyOrNot) {
  // Both an empty list and a one-row list are checked.
  for (const char* text : {"print 1;\r", "sub foo {\r}\r"}) {
    SCOPED_TRACE(text);
    SetText(text);
    comp.SubroutineNavigatorClick();
    TFormSubs& nav = comp.Navigator();
    ASSERT_TRUE(nav.isVisible());
    QTreeWidget& list = nav.Subroutines();
    // The click lands 4 pixels below the viewport's top edge, on the first row when there is one,
    // or on empty space otherwise.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(list.viewport()->width() / 2, 4));
    QApplication::processEvents();
    ASSERT_TRUE(list.hasFocus());
    const QImage focused = list.grab().toImage();
    nav.ButtonCancel().setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(list.hasFocus());
    // A sign a person sees: a line of pixels at least.
    EXPECT_GE(VisiblyDifferentPixels(list.grab().toImage(), focused), list.height() - 4);
    // Closes the navigator so the next pass opens it afresh.
    nav.reject();
  }
}
