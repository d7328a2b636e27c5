// The editor options dialog as users meet it: through an editor's ModifyProperties, on a
// real Perl highlighter, with the real previews.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <functional>

#include "editor/control/control_parts.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/lines_adapter.h"
#include "editor/settings/auto_replace.h"
#include "editor/settings/code_templates.h"
#include "editor/settings/key_map.h"
#include "highlighter/ui/color_button.h"
#include "highlighter/ui/sm_hot_key.h"
#include "highlighter/ui/spin_button.h"
#include "highlighter/options/working_settings_scope.h"
#include "ide/ui/layout_faults.h"
#include "options_fixture.h"
#include "platform/registry_store.h"
#include "platform/ui/qt_color.h"
#include "support/temp_dir.h"
#include "support/visible_difference.h"

namespace {
using T = OptionsDialogTest;

TEST_F(T, WithoutAHighlighterInTheActiveSlotNothingOpens) {
  TVizodiViduWidget& w = Editor();
  // Slot 2 is made the active parser; the test expects no highlighter there.
  w.Control().SetActiveParser(2);
  // The prompter answers OK to the one message, whose text is expected to read "No active parser".
  prompter.AnswerMessage(mrOk, "No active parser");
  EXPECT_FALSE(w.Control().ModifyProperties());
  EXPECT_EQ(prompter.Messages().at(0).Caption, "Information");
}

TEST_F(T, AnOwnHandlerTakesThePlaceOfTheDialog) {
  TVizodiViduWidget& w = Editor();
  int calls = 0;
  // With OnModifyProperties set, ModifyProperties calls it instead of opening the dialog, returns
  // false, and leaves no modal window.
  parser.OnModifyProperties = [&](TObject*) { ++calls; };
  EXPECT_FALSE(w.Control().ModifyProperties());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(T, CancelLeavesSettingsAndEditorsAsTheyWere) {
  TempDir dir;
  // The registry store writes into a temporary file, so a save can be seen as that file appearing.
  TRegistryStore registry(dir.file("registry.reg"));
  parser.Registry = &registry;
  parser.UseRegistry = true;
  parser.RegistryKey = "Software\\Quillmate\\Perl";
  TVizodiViduWidget& w = Editor();
  // A second editor on the same parser shows that the cancel reaches every editor of the language,
  // not only the caller.
  TVizodiViduWidget& other = Editor();
  // The serialized settings from before the dialog, to compare byte for byte after the cancel.
  const std::string before = SettingsBytes();
  // The settings object the editor points to before the dialog; both editors must point to it
  // again afterwards.
  const TSM_Settings* held = TControlParts::Slots(w.Control()).FSettings;
  // WhenShown runs the lambda once the dialog is on screen. It changes an option, two colours and
  // the key map, then cancels.
  WhenShown([](TOptionsDialog& d) {
    d.DispWrapBox->click();
    d.BackButton->SetColor(clRed);
    d.ForeButton->SetColor(0x123456);
    d.CommandDescListBox->setCurrentRow(0);
    d.DeleteButton->click();
    d.CancelButton->click();
  });
  EXPECT_FALSE(w.Control().ModifyProperties());
  EXPECT_EQ(SettingsBytes(), before);
  EXPECT_EQ(TControlParts::Slots(w.Control()).FSettings, held);
  EXPECT_EQ(TControlParts::Slots(other.Control()).FSettings, held);
  EXPECT_FALSE(w.Control().GetWordWrap());
  // Both editors are attached again, and the settings know them.
  EXPECT_EQ(parser.Editors().size(), 2u);
  EXPECT_EQ(parser.Settings().Editors.size(), 2u);
  // A cancel writes nothing, so the registry file is never created.
  EXPECT_FALSE(std::filesystem::exists(dir.file("registry.reg")));
  // OK stores the styles.
  WhenShown([](TOptionsDialog& d) { d.OKButton->click(); });
  // OK returns true and saves the styles under RegistryKey.
  EXPECT_TRUE(w.Control().ModifyProperties());
  EXPECT_TRUE(registry.KeyExists(parser.RegistryKey));
}

TEST_F(T, OkWithWordWrapWrapsEveryEditorOfTheLanguage) {
  // A 200-character string inside a print statement, ended by a CR, is long enough that wrapping
  // splits it into more rows.
  const std::string longLine = "print '" + std::string(200, 'x') + "';\r";
  TVizodiViduWidget& caller = Editor(longLine);
  TVizodiViduWidget& other = Editor(longLine);
  // The row count before wrapping; every editor must have more rows once wrap is on.
  const int32_t rowsBefore = caller.Control().Document().NumLines;
  WhenShown([](TOptionsDialog& d) {
    d.DispWrapBox->click();
    d.OKButton->click();
  });
  EXPECT_TRUE(caller.Control().ModifyProperties());
  EXPECT_TRUE(parser.Settings().Has(smoWordWrap));
  for (TVizodiViduWidget* w : {&caller, &other}) {
    EXPECT_TRUE(w->Control().GetWordWrap());
    EXPECT_GT(w->Control().Document().NumLines, rowsBefore);
  }
}

TEST_F(T, PagesShownFollowTheSet) {
  TVizodiViduWidget& w = Editor();
  // Only the Options page bit is set, so only that tab is visible and it becomes the current page.
  TControlParts::Slots(w.Control()).FVisiblePropEdPages = 1 << ppOPTIONS;
  WhenShown([](TOptionsDialog& d) {
    for (int i = 0; i < d.Pages->count(); ++i)
      EXPECT_EQ(d.Pages->isTabVisible(i), d.Pages->widget(i) == d.OptionsPage) << i;
    EXPECT_EQ(d.Pages->currentWidget(), d.OptionsPage);
  });
  EXPECT_FALSE(w.Control().ModifyProperties());
  TControlParts::Slots(w.Control()).FVisiblePropEdPages = 0;
  // With no page bits, nothing is shown and ModifyProperties returns false without the WhenShown
  // step running.
  EXPECT_FALSE(w.Control().ModifyProperties());  // nothing shown at all
}

TEST_F(T, AFailingDialogLeavesTheEditorAttached) {
  TVizodiViduWidget& w = Editor();
  // The dialog hook throws. The exception passes through ModifyProperties, but the editor and its
  // settings link must still be restored.
  parser.OptionsDialog = [](TVizodiViduParser&, TSM_PropPages) -> bool { throw Exception("broken"); };
  EXPECT_THROW(w.Control().ModifyProperties(), Exception);
  EXPECT_EQ(parser.Editors().size(), 1u);
  EXPECT_EQ(TControlParts::Slots(w.Control()).FSettings, &parser.Settings());
  EXPECT_EQ(parser.Settings().Editors.size(), 1u);
}

// ---- Options page

TEST_F(T, EachOptionBoxSetsItsBitInCopyAndPreview) {
  // The parser gets an editor before the dialog is built directly, not through ModifyProperties.
  Editor();
  TOptionsDialog dialog(parser, prompter);
  WhenShown([](TOptionsDialog& d) {
    for (QCheckBox* box : d.OptionsPage->findChildren<QCheckBox*>()) {
      if (!box->isEnabled()) continue;
      // Each option box carries its option bit in its "optionBit" property; disabled boxes are
      // skipped.
      const uint32_t bit = box->property("optionBit").toUInt();
      const bool was = d.Working().Has(bit);
      box->click();
      EXPECT_EQ(d.Working().Has(bit), !was) << box->text().toStdString();
      // The click toggles the bit both in the working copy and in the preview editor.
      EXPECT_EQ(d.FEditor->Control().HasOption(bit), !was) << box->text().toStdString();
    }
  });
  dialog.Execute();
}

TEST_F(T, WordWrapDisablesSmartTab) {
  TOptionsDialog dialog(parser, prompter);
  WhenShown([](TOptionsDialog& d) {
    EXPECT_TRUE(d.TabColBox->isEnabled());
    // Word wrap on disables the smart tab box, and word wrap off enables it again.
    d.DispWrapBox->click();
    EXPECT_FALSE(d.TabColBox->isEnabled());
    d.DispWrapBox->click();
    EXPECT_TRUE(d.TabColBox->isEnabled());
  });
  dialog.Execute();
}

TEST_F(T, GutterBoxGivesThePreviewWhatItAccepts) {
  TOptionsDialog dialog(parser, prompter);
  // The saved gutter width, which must be unchanged because the dialog is cancelled.
  const int32_t gutter = parser.Settings().GutterWidth;
  WhenShown([gutter](TOptionsDialog& d) {
    QLineEdit* box = d.LeftBorderWidthBox;
    TCustomVizodiVidu& preview = d.FEditor->Control();
    struct Step {
      const char* typed;
      const char* shown;
      int32_t held;
    };
    box->selectAll();
    TypeInto(box, "4");
    EXPECT_EQ(box->text(), "4");  // typed text stays while typing
    // While the box reads "4", the preview keeps its old gutter, because a 4-pixel gutter is
    // refused.
    EXPECT_EQ(preview.GetGutter(), gutter);  // 4 pixels are refused
    // The "0" typed after "4" makes "40", which is accepted into both the preview and the working
    // copy.
    TypeInto(box, "0");
    EXPECT_EQ(preview.GetGutter(), 40);
    EXPECT_EQ(d.Working().GutterWidth, 40);
    box->selectAll();
    TypeInto(box, "5");
    // "5" alone is refused, so the preview stays at 40.
    EXPECT_EQ(preview.GetGutter(), 40);
    // On leaving the box, its text is reset to the value the editor holds.
    emit box->editingFinished();
    EXPECT_EQ(box->text(), "40");  // left: the box shows what the editor holds
    box->selectAll();
    TypeInto(box, "250");
    // Typing "250" over a selection is expected to leave "1" in the box.
    EXPECT_EQ(box->text(), "1");
    box = d.RightMarginWidthBox;
    box->selectAll();
    TypeInto(box, "250");
    EXPECT_EQ(box->text(), "1");
    // In the right margin box, the 1 left in the box becomes the preview's margin.
    EXPECT_EQ(preview.GetRightMargin(), 1);
  });
  dialog.Execute();
  EXPECT_EQ(parser.Settings().GutterWidth, gutter);  // cancelled
}

TEST_F(T, MarginSpinsStopAtTheEnds) {
  TOptionsDialog dialog(parser, prompter);
  WhenShown([](TOptionsDialog& d) {
    d.RightMarginWidthBox->setText("1");
    // From 1, two down clicks stop at 0 instead of going below it.
    d.MarginSpin->DownButton()->click();
    d.MarginSpin->DownButton()->click();
    EXPECT_EQ(d.RightMarginWidthBox->text(), "0");
    EXPECT_EQ(d.FEditor->Control().GetRightMargin(), 0);
    d.RightMarginWidthBox->setText("198");
    d.MarginSpin->UpButton()->click();
    // From 198, two up clicks stop at 199, the upper end.
    d.MarginSpin->UpButton()->click();
    EXPECT_EQ(d.RightMarginWidthBox->text(), "199");
    EXPECT_EQ(d.FEditor->Control().GetRightMargin(), 199);
  });
  dialog.Execute();
}

TEST_F(T, RefusedTabsAndNumbersAreReportedAndKept) {
  TOptionsDialog dialog(parser, prompter);
  // Three OK answers are queued, one for each refused value; the third message is expected to read
  // "'7x' is not a valid integer value".
  prompter.AnswerMessage(mrOk).AnswerMessage(mrOk).AnswerMessage(mrOk, "'7x' is not a valid integer value");
  WhenShown([](TOptionsDialog& d) {
    TCustomVizodiVidu& preview = d.FEditor->Control();
    const std::string tabs = preview.GetTabColumns();
    // "4 x" is refused as tab columns, and the preview keeps its old columns.
    d.TabColumnsBox->setText("4 x");
    emit d.TabColumnsBox->editingFinished();
    EXPECT_EQ(preview.GetTabColumns(), tabs);
    const int32_t tabDefault = preview.GetTabDefault();
    // A default tab of 0 is refused; it raises the second message checked below.
    d.DeftabBox->setText("0");
    emit d.DeftabBox->editingFinished();
    EXPECT_EQ(preview.GetTabDefault(), tabDefault);
    const int32_t wrap = preview.GetWrapColumn();
    d.WrapColumnBox->setText("7x");
    emit d.WrapColumnBox->editingFinished();
    EXPECT_EQ(preview.GetWrapColumn(), wrap);
  });
  dialog.Execute();
  const auto messages = prompter.Messages();
  ASSERT_EQ(messages.size(), 3u);
  // The second message, for the zero default tab, is expected with a leading "=".
  EXPECT_EQ(messages[1].Text, "=Illegal default tab stop value, must be > 0");
}

// ---- Highlighting page

int RowOf(QListWidget* list, const QString& text) {
  // A linear search for an exact row text. It returns -1 when there is no match, and setCurrentRow
  // takes -1 as no current row.
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == text) return i;
  return -1;
}

TEST_F(T, RedForTheReservedWordsPaintsThemRed) {
  TOptionsDialog dialog(parser, prompter);
  WhenShown([](TOptionsDialog& d) {
    d.SynElementsBox->setCurrentRow(RowOf(d.SynElementsBox, "Reserved word"));
    // Counts the strongly red pixels in the preview after repainting its back buffer.
    auto redPixels = [&] {
      d.FEditor->PaintBackBuffer();
      const QImage& image = d.FEditor->BackBuffer();
      int red = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const QColor c = image.pixelColor(x, y);
          // A pixel counts as red only with red above 200 and green and blue below 60.
          red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
      return red;
    };
    const int before = redPixels();
    d.ForeButton->SetColor(clRed);
    // The colour is written into working format entry 14, the entry the test expects for Reserved
    // word.
    EXPECT_EQ(d.Working().GetFormatEntry(14).TextColor, clRed);
    // At least 20 more red pixels show that the preview repainted the keywords in red.
    EXPECT_GT(redPixels(), before + 20);
  });
  dialog.Execute();
  // The dialog is not confirmed, so the saved entry 14 keeps its colour.
  EXPECT_NE(parser.Settings().GetFormatEntry(14).TextColor, clRed);
}

TEST_F(T, AttributesAndDefaultsFollowTheElement) {
  TOptionsDialog dialog(parser, prompter);
  WhenShown([](TOptionsDialog& d) {
    d.SynElementsBox->setCurrentRow(RowOf(d.SynElementsBox, "Gutter"));
    // For the Gutter element, the foreground colour and its default box are disabled.
    EXPECT_FALSE(d.ForeButton->isEnabled());
    EXPECT_FALSE(d.UseDefForeBox->isEnabled());
    TMemoryStream before;
    d.Working().SaveToStream(before);
    d.UseBoldBox->click();
    TMemoryStream after;
    d.Working().SaveToStream(after);
    // Bold clicked on Gutter leaves the serialized working settings byte for byte the same.
    EXPECT_EQ(before.Bytes(), after.Bytes());
    d.SynElementsBox->setCurrentRow(RowOf(d.SynElementsBox, "Comments"));
    EXPECT_TRUE(d.ForeButton->isEnabled());
    // Use default foreground on Comments sets entry 6's UseDefaultText to 1 and disables the
    // foreground button.
    d.UseDefForeBox->click();
    EXPECT_FALSE(d.ForeButton->isEnabled());
    EXPECT_EQ(d.Working().GetFormatEntry(6).UseDefaultText, 1);
  });
  dialog.Execute();
}

TEST_F(T, AClickOnAKeywordSelectsItsStyle) {
  TOptionsDialog dialog(parser, prompter);
  WhenShown([](TOptionsDialog& d) {
    TCustomVizodiVidu& preview = d.FEditor->Control();
    // "print" starts the third line of the example.
    const int32_t at = static_cast<int32_t>(preview.Text().find("print"));
    ASSERT_GT(at, 0);
    // The example's row 2, its third line, starts with "print", so the click below lands on that
    // keyword.
    ASSERT_EQ(preview.Lines().Get(2).rfind("print", 0), 0u);
    const int lineHeight = preview.GetLineHeight();
    // For x, the text's left reference plus two character widths plus 2 pixels falls inside the
    // third letter of "print"; for y, 2.5 line heights is the middle of row 2.
    ClickAt(d.FEditor->viewport(), QPoint(preview.LeftRefPoint() + 2 * preview.GetCharWidth() + 2, 2 * lineHeight + lineHeight / 2));
    QApplication::processEvents();
    ASSERT_NE(d.SynElementsBox->currentItem(), nullptr);
    EXPECT_EQ(d.SynElementsBox->currentItem()->text(), "Reserved word");
  });
  dialog.Execute();
}

TEST_F(T, AProportionalFontDisablesCursorBeyondEol) {
  TOptionsDialog dialog(parser, prompter);
  WhenShown([](TOptionsDialog& d) {
    EXPECT_TRUE(d.CursorAfterEOLBox->isEnabled());
    // Without DejaVu Sans, GTEST_SKIP marks the test skipped and returns from the lambda.
    const int sans = d.FontNameBox->findText("DejaVu Sans");
    if (sans < 0) GTEST_SKIP() << "no proportional font installed";
    d.FontNameBox->setCurrentIndex(sans);
    EXPECT_EQ(d.Working().FontName, "DejaVu Sans");
    // A proportional font disables the cursor-beyond-end-of-line box.
    EXPECT_FALSE(d.CursorAfterEOLBox->isEnabled());
  });
  dialog.Execute();
}

TEST_F(T, EveryCharacterSetOffersFonts) {
  // Character sets 0, 1, 77 and 255 each give a non-empty list of font families; the list for 0 is
  // sorted.
  for (int charSet : {0, 1, 77, 255}) EXPECT_FALSE(TOptionsDialog::GetFontFamilies(charSet).empty()) << charSet;
  const auto names = TOptionsDialog::GetFontFamilies(0);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

// ---- Key Assignments page

TEST_F(T, OnePairOnTwoCommandsKeepsTheDialogOpen) {
  TOptionsDialog dialog(parser, prompter);
  // One OK answer is queued for the duplicate key message.
  prompter.AnswerMessage(mrOk);
  TMemoryStream before;
  parser.Settings().KeyMap().SaveToStream(before);
  bool stayed = false;
  WhenShown([&](TOptionsDialog& d) {
    // This stands in for the key pair dialog and returns Shift+Ctrl+Y with no second key for each
    // Add.
    d.KeyPairDialog = [](TShortCut& first, TShortCut& second, const std::string&, TKeyPairStyle) {
      first = scCtrl | scShift | 'Y';
      second = 0;
      return true;
    };
    d.CommandDescListBox->setCurrentRow(0);
    d.AddButton->click();
    d.CommandDescListBox->setCurrentRow(1);
    // The same pair added to a second command creates the conflict.
    d.AddButton->click();
    EXPECT_EQ(d.CommandKeysListBox->item(d.CommandKeysListBox->count() - 1)->text(), "[Shift+Ctrl+Y]  [<none>]");
    // OK is refused with a message and the dialog stays visible.
    d.OKButton->click();
    stayed = d.isVisible();
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_TRUE(stayed);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].Text.rfind("Duplicate key sequence definition for", 0), 0u);
  TMemoryStream after;
  parser.Settings().KeyMap().SaveToStream(after);
  // The refused OK leaves the saved key map byte for byte the same.
  EXPECT_EQ(before.Bytes(), after.Bytes());
}

TEST_F(T, ACommandWhosePairsWereDeletedHasNoKeys) {
  TOptionsDialog dialog(parser, prompter);
  int32_t code = -1;
  WhenShown([&](TOptionsDialog& d) {
    const int row = RowOf(d.CommandDescListBox, "Undo");
    d.CommandDescListBox->setCurrentRow(row);
    // Undo must start with at least one pair; Delete then removes pairs until none is left.
    ASSERT_GT(d.CommandKeysListBox->count(), 0);
    while (d.CommandKeysListBox->count() > 0) d.DeleteButton->click();
    d.OKButton->click();
  });
  EXPECT_TRUE(dialog.Execute());
  // The command code for "Undo" comes from the name table; it stays -1 if the name is missing.
  for (const auto& [name, c] : parser.Settings().KeyMap().Names)
    if (name == "Undo") code = c;
  TShortCut first = 0, second = 0;
  // After OK, Undo has no first key pair.
  EXPECT_FALSE(parser.Settings().KeyMap().GetFirstKeyPair(code, first, second));
}

// Escape cancels the dialog from its editor panes as from its other boxes, with an unsaved
// change of an option and of the pane: the preview clicked into, the Code template box typed
// into, and the template name box beside it. Nothing is kept.
TEST_F(T, EscapeInAnEditorPaneCancelsTheDialogAsInItsOtherBoxes) {
  TVizodiViduWidget& w = Editor();
  const std::string before = SettingsBytes();
  using TGoTo = std::function<QWidget*(TOptionsDialog&)>;
  // Each place pairs a name with a step that makes an unsaved change, moves the focus into one
  // pane, and returns the pane expected to hold it.
  const std::pair<const char*, TGoTo> places[] = {
      {"preview",
       [](TOptionsDialog& d) -> QWidget* {
         d.Pages->setCurrentWidget(d.HighlightingPage);
         QApplication::processEvents();
         // Bold is an unsaved change in the preview's style, made before the preview is clicked
         // into.
         d.UseBoldBox->click();
         QTest::mouseClick(d.FEditor->viewport(), Qt::LeftButton);
         return d.FEditor;
       }},
      {"Code template box",
       [](TOptionsDialog& d) -> QWidget* {
         d.Pages->setCurrentWidget(d.TemplatesPage);
         QApplication::processEvents();
         QTest::mouseClick(d.TemplateEditor->viewport(), Qt::LeftButton);
         // The text goes to whatever holds the focus after the click, expected to be the template
         // editor.
         TypeInto(QApplication::focusWidget(), "one");
         return d.TemplateEditor;
       }},
      {"template name box",
       [](TOptionsDialog& d) -> QWidget* {
         d.Pages->setCurrentWidget(d.TemplatesPage);
         QApplication::processEvents();
         QTest::mouseClick(d.cteNameBox, Qt::LeftButton);
         TypeInto(QApplication::focusWidget(), "tri");
         return d.cteNameBox;
       }},
  };
  for (const auto& [name, goTo] : places) {
    SCOPED_TRACE(name);
    bool closed = false;
    // goTo is captured by an init-capture because a structured binding cannot be captured directly
    // before C++20.
    WhenShown([&, goTo = goTo](TOptionsDialog& d) {
      // Word wrap is the unsaved option change; it must be gone after Escape.
      d.DispWrapBox->click();
      QWidget* pane = goTo(d);
      // The step must have put the focus in the pane, so the Escape below starts from there.
      ASSERT_EQ(QApplication::focusWidget(), pane);
      KeyTo(QApplication::focusWidget(), Qt::Key_Escape);
      // Escape from the pane closes the dialog.
      closed = !d.isVisible();
    });
    EXPECT_FALSE(w.Control().ModifyProperties());
    EXPECT_TRUE(closed);
    // Nothing from the cancelled dialog reaches the settings or the editor.
    EXPECT_EQ(SettingsBytes(), before);
    EXPECT_FALSE(w.Control().GetWordWrap());
  }
}

// ---- Auto Correct and Code Templates pages

TEST_F(T, AnAddedTemplateExpandsInARealEditor) {
  // The editor starts empty, so after the expansion its whole text is the template body.
  TVizodiViduWidget& w = Editor("");
  WhenShown([](TOptionsDialog& d) {
    d.Pages->setCurrentWidget(d.TemplatesPage);
    d.cteNameBox->setText("tri");
    d.cteDescBox->setText("three lines");
    // The template body uses CR as its line separator, matching the expected text below.
    d.TemplateEditor->Control().Lines().SetTextStr("one\rtwo\rthree");
    ASSERT_TRUE(d.CodeTemplateAddButton->isEnabled());
    d.CodeTemplateAddButton->click();
    // Right after the add, the button reads Delete because the boxes match the stored entry.
    // Changing the description turns it into Replace, and restoring the description turns it back.
    EXPECT_EQ(d.CodeTemplateReplaceButton->text(), "Delete");
    d.cteDescBox->setText("three line");
    EXPECT_EQ(d.CodeTemplateReplaceButton->text(), "Replace");
    d.cteDescBox->setText("three lines");
    EXPECT_EQ(d.CodeTemplateReplaceButton->text(), "Delete");
    d.OKButton->click();
  });
  ASSERT_TRUE(w.Control().ModifyProperties());
  w.setFocus();
  TypeInto(&w, "tri");
  // "tri" followed by Ctrl+J expands the template in a real editor, replacing the typed name with
  // the body.
  KeyTo(&w, Qt::Key_J, Qt::ControlModifier);
  std::string body;
  EXPECT_TRUE(parser.Settings().Templates().IsTemplateKnown("tri", body));
  EXPECT_EQ(body, "one\rtwo\rthree");
  EXPECT_EQ(w.Control().Text(), "one\rtwo\rthree");
}

TEST_F(T, AutoCorrectEntriesAndABadActivationKey) {
  TOptionsDialog dialog(parser, prompter);
  // One OK answer is queued for the "Bad key specifier" message.
  prompter.AnswerMessage(mrOk, "Bad key specifier");
  const std::string keys = parser.Settings().AutoReplace().ActivationKeysText();
  WhenShown([](TOptionsDialog& d) {
    d.ReplaceBox->setText("teh");
    d.WithBox->setText("the");
    ASSERT_TRUE(d.AutoReplAddButton->isEnabled());
    // Adds the entry that replaces "teh" with "the".
    d.AutoReplAddButton->click();
    EXPECT_EQ(d.AutoReplReplaceButton->text(), "Delete");
    d.ReplaceBox->setText("wierd");
    d.WithBox->setText("");
    // "wierd" is added with an empty replacement.
    d.AutoReplAddButton->click();
    d.WithBox->setText("x");
    d.WithBox->setText("");
    // After "x" is typed and cleared again, the button still reads Delete, since an entry with an
    // empty replacement exists.
    EXPECT_EQ(d.AutoReplReplaceButton->text(), "Delete");  // an entry without replacement
    d.AutoReplActBox->setText("\\{");
    // "\\{" is refused as activation keys, so the saved activation keys stay as before.
    emit d.AutoReplActBox->editingFinished();
    d.OKButton->click();
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(parser.Settings().AutoReplace().ActivationKeysText(), keys);
  std::string body;
  EXPECT_TRUE(parser.Settings().AutoReplace().IsTemplateKnown("teh", body));
  EXPECT_EQ(body, "the");
}

// What would hide a part of a caption from the user: a control cut off by what holds it, a
// caption wider or taller than the room its control gives it. The dialog places its controls
// on its own pixel grid, closer than Qt's preferred sizes, so rectangles that touch and
// buttons narrower than Qt would make them are no faults here while their captions show whole.
std::vector<std::string> HiddenCaptions(QWidget* page) {
  std::vector<std::string> faults;
  // Only faults about a control or its text being cut off are kept; other layout faults are
  // ignored here.
  for (const std::string& f : layout_faults::Find(page))
    if (f.find(" is cut off by ") != std::string::npos || f.find(" cuts its text off") != std::string::npos)
      faults.push_back(f);
  for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
    QString text = b->text();
    // The '&' mnemonic markers are not drawn, so they are removed before the text is measured.
    text.remove('&');
    if (!b->isVisible() || text.isEmpty()) continue;
    QRect room = b->rect();
    // For a check box, the room is the contents area beside the indicator, not the whole widget.
    if (auto* box = qobject_cast<QCheckBox*>(b)) {
      QStyleOptionButton option;
      option.initFrom(box);
      room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    }
    const QFontMetrics fm = b->fontMetrics();
    // The caption must fit both the width and the height of its room.
    if (fm.horizontalAdvance(text) > room.width() || fm.height() > room.height())
      faults.push_back(layout_faults::Name(b) + " has no room for its caption");
  }
  return faults;
}

// Each page, chosen in turn, is on screen under its tab with its captions, all of each
// caption to be seen. The previews and lists show the language.
TEST_F(T, TheWindowLooksRight) {
  TOptionsDialog dialog(parser, prompter);
  WhenShown([](TOptionsDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Editor Options");
    struct Page {
      QWidget* page;
      const char* tab;
      std::vector<const char*> captions;
    };
    // Each page with its tab text and captions that must be visible on it.
    const Page pages[] = {
        {d.OptionsPage, "Options", {"Print Options", "General options", "Block indent step size", "Gutter width"}},
        {d.HighlightingPage, "Highlighting", {"Current language style", "Element", "Foreground", "Text attributes"}},
        {d.KeyMappingsPage, "Key assignments", {"Commands", "Uses keys", "Add...", "Delete"}},
        {d.AutoCorrectPage, "Auto correct", {"Replace", "With", "Act key(s)"}},
        {d.TemplatesPage, "Code templates", {"Name", "Description", "Code template", "Hotkey"}},
    };
    // The dialog has exactly the five pages listed.
    ASSERT_EQ(d.Pages->count(), static_cast<int>(std::size(pages)));
    for (const Page& p : pages) {
      d.Pages->setCurrentWidget(p.page);
      QApplication::processEvents();
      EXPECT_TRUE(p.page->isVisible()) << p.tab;
      EXPECT_EQ(d.Pages->tabText(d.Pages->indexOf(p.page)), p.tab);
      QStringList shown;
      // Gathers the texts of visible labels, buttons and group box titles on the current page.
      for (QWidget* w : p.page->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) shown << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) shown << b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) shown << g->title();
      }
      for (const char* caption : p.captions) EXPECT_TRUE(shown.contains(caption)) << p.tab << ": " << caption;
      // Joined, the list of hidden captions must be empty for each page.
      EXPECT_EQ(layout_faults::Join(HiddenCaptions(p.page)), "") << p.tab;
    }
    EXPECT_GT(d.FEditor->Control().GetTextLen(), 0);
    const int elements = d.SynElementsBox->count();
    ASSERT_GE(elements, 3);
    // Near the end of the element list, "Selected text" is third from last and "Gutter" is last.
    EXPECT_EQ(d.SynElementsBox->item(elements - 3)->text(), "Selected text");
    EXPECT_EQ(d.SynElementsBox->item(elements - 1)->text(), "Gutter");
    EXPECT_GT(d.CommandDescListBox->count(), 0);
  });
  dialog.Execute();
}
}  // namespace

// The element list shows when it holds the focus: clicked into, it looks otherwise than once
// the focus has gone to a button, its row still selected.
TEST_F(T, TheElementListShowsThatItHoldsTheFocus) {
  TOptionsDialog dialog(parser, prompter);
  WhenShown([](TOptionsDialog& d) {
    QListWidget* list = d.SynElementsBox;
    // Walks up from the list to the page that is a tab of Pages and makes that page current, so
    // the list can be shown.
    for (QWidget* w = list; w && w != &d; w = w->parentWidget())
      if (d.Pages->indexOf(w) >= 0) d.Pages->setCurrentWidget(w);
    QApplication::processEvents();
    // Clicks the centre of row 1 so the list takes the focus with that row current.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QApplication::processEvents();
    ASSERT_TRUE(list->hasFocus());
    ASSERT_EQ(list->currentRow(), 1);
    // An image of the list while it holds the focus.
    const QImage focused = list->grab().toImage();
    d.CancelButton->setFocus();
    QApplication::processEvents();
    // Once the focus has moved to Cancel, the list must differ from the focused image in at least
    // its height minus 4 pixels.
    ASSERT_FALSE(list->hasFocus());
    // A sign a person sees: a line of pixels at least.
    EXPECT_GE(VisiblyDifferentPixels(list->grab().toImage(), focused), list->height() - 4);
  });
  dialog.Execute();
}
