/*
 * Tests that the simulation panel turns a form-field table into one row of label and input per
 * field, and that what is entered comes back as entries and as a query. Each test fills a
 * TFormFieldTable through Add, rebuilds the panel from PanelEntriesFor, and then reaches rows by
 * index through Label and Input. The tests cover the widget chosen for each field type, how
 * entered values are URL-encoded, how the program's encoded text passes through unchanged, and the
 * layout of long names at a narrow and a wide size.
 */
#include "cgi/ui/simulation_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "ide/ui/layout_faults.h"
#include "platform/ui/text_codec.h"
#include "support/widget_input.h"

namespace {
// Builds the table's name by putting "$" before HTML; the panel shows the name without it, as the
// label "id (HIDDEN)" shows.
void Add(TFormFieldTable& t, const std::string& html, int type, const std::string& value, int selected = 0,
         int button = bkNone) {
  std::string name = "$" + html;
  t.AddFormField(name, type, value, selected, button);
}
}  // namespace

// Nine fields give seven rows: the two "color" options share one combo and the two "pick" options
// share one list, so the indexes below count rows, not fields.
TEST(SimulationPanel, ControlsPerTypeAndTheQueryOfWhatWasEntered) {
  TFormFieldTable t;
  Add(t, "name", ftText, "", 1);
  Add(t, "id", ftHidden, "7", 1);
  Add(t, "notes", ftTextArea, "", 1);
  Add(t, "subscribe", ftCheckBox, "");
  Add(t, "color", ftSelect, "red");
  Add(t, "color", ftSelect, "blue");
  Add(t, "pick", ftMultiple, "a");
  Add(t, "pick", ftMultiple, "b@c");
  Add(t, "go", ftText, "Send", 1, bkSubmit);
  TSimulationPanel panel;
  panel.Rebuild(PanelEntriesFor(t, nullptr, true, false));
  ASSERT_EQ(panel.Count(), 7);
  EXPECT_EQ(panel.Label(1)->text(), "id (HIDDEN)");
  EXPECT_EQ(panel.Label(6)->text(), "go (SUBMIT BUTTON)");
  ASSERT_TRUE(qobject_cast<QLineEdit*>(panel.Input(0)));
  EXPECT_EQ(qobject_cast<QLineEdit*>(panel.Input(1))->text(), "7");
  ASSERT_TRUE(qobject_cast<QPlainTextEdit*>(panel.Input(2)));
  ASSERT_TRUE(qobject_cast<QCheckBox*>(panel.Input(3)));
  EXPECT_EQ(qobject_cast<QCheckBox*>(panel.Input(3))->text(), "on");
  auto* combo = qobject_cast<QComboBox*>(panel.Input(4));
  ASSERT_TRUE(combo);
  EXPECT_EQ(combo->currentIndex(), -1);  // an empty default selects none
  auto* list = qobject_cast<QListWidget*>(panel.Input(5));
  ASSERT_TRUE(list);

  qobject_cast<QLineEdit*>(panel.Input(0))->setText("John Smith & Co");
  qobject_cast<QPlainTextEdit*>(panel.Input(2))->setPlainText("l1\nl2");
  qobject_cast<QCheckBox*>(panel.Input(3))->setChecked(true);
  combo->setCurrentIndex(1);
  list->item(0)->setSelected(true);
  list->item(1)->setSelected(true);
  // Pairs keep row order: a space becomes "+", "&" becomes %26, the text area's newline becomes
  // %0D%0A and "@" becomes %40, and every pair, the last too, ends with "&".
  TSimulatedQuery q = BuildSimulatedQuery(SimQueryInputFrom(panel.Entries(), "", false, ""));
  EXPECT_EQ(q.raw, "name=John+Smith+%26+Co&id=7&notes=l1%0D%0Al2&subscribe=on&color=blue&pick=a&pick=b%40c&go=Send&");

  // An empty rebuild leaves no rows, so Rebuild replaces the old rows rather than adding to them.
  panel.Rebuild({});
  EXPECT_EQ(panel.Count(), 0);
}

// The panel shows and gives back the program's own text: a form's default as its characters,
// and what is typed as EncodeText of it, as the editor's text is.
TEST(SimulationPanel, ValuesAreTheProgramsOwnText) {
  // cafe holds the encoded bytes, so the check on entries[0] shows a default comes back exactly as
  // it was given.
  const std::string cafe = EncodeText(QStringLiteral("caf\u00E9"));
  TFormFieldTable t;
  Add(t, "name", ftText, cafe, 1);
  Add(t, "town", ftText, "", 1);
  TSimulationPanel panel;
  panel.Rebuild(PanelEntriesFor(t, nullptr, true, false));
  panel.show();
  auto* name = qobject_cast<QLineEdit*>(panel.Input(0));
  auto* town = qobject_cast<QLineEdit*>(panel.Input(1));
  ASSERT_TRUE(name && town);
  EXPECT_EQ(name->text(), QStringLiteral("caf\u00E9"));
  TypeInto(town, QStringLiteral("\u00C9vry"));
  const std::vector<TPanelEntry> entries = panel.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].value.text, cafe);
  EXPECT_EQ(entries[1].value.text, EncodeText(QStringLiteral("\u00C9vry")));
}

// A field name wider than the column, with and without a suffix, shows whole: its label
// grows, nothing overlaps, and the panel scrolls sideways to it in a narrow window.
TEST(SimulationPanel, ALongFieldNameShowsWholeAndThePanelScrollsToIt) {
  TFormFieldTable t;
  Add(t, "customer_full_name_for_the_delivery_address_label", ftText, "", 1);
  Add(t, "a_very_long_name_of_a_submit_button_on_the_order_form", ftText, "Send", 1, bkSubmit);
  Add(t, "notes", ftTextArea, "", 1);
  Add(t, "id", ftHidden, "7", 1);
  TSimulationPanel panel;
  panel.Rebuild(PanelEntriesFor(t, nullptr, true, false));
  ASSERT_EQ(panel.Count(), 4);
  // At 300 wide the panel must scroll sideways and at 900 it must not, as checked against 600 at
  // the end of the loop.
  for (const QSize size : {QSize(300, 200), QSize(900, 700)}) {
    SCOPED_TRACE(size.width());
    panel.resize(size);
    panel.show();
    // Processing events lets the resize and show take effect before any geometry is measured.
    QApplication::processEvents();
    const std::vector<std::string> faults = layout_faults::Find(panel.widget());
    EXPECT_TRUE(faults.empty()) << layout_faults::Join(faults);
    for (int i = 0; i < panel.Count(); ++i) {
      QLabel* label = panel.Label(i);
      // The label's content width must hold the whole drawn text, so no name is cut short.
      EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
          << label->text().toStdString();
      // Equal x positions mean each input sits under its label, not beside it.
      EXPECT_EQ(label->x(), panel.Input(i)->x());  // one column
    }
    EXPECT_EQ(panel.horizontalScrollBar()->maximum() > 0, size.width() < 600);
  }
}
