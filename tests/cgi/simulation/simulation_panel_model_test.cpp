/*
 * These tests check the simulation panel model. PanelEntriesFor turns a form-field table into one
 * panel entry per field name, choosing a control by field type and labelling hidden fields and
 * button kinds. Values saved from an earlier run, passed as a TSavedInput lookup, take the place
 * of the form's defaults. SimQueryInputFrom turns the edited entries back into the input that
 * BuildSimulatedQuery takes.
 */
#include "cgi/simulation/simulation_panel_model.h"

#include <gtest/gtest.h>

#include <map>

namespace {
// The table gets the name with a leading "$". The panel entries give it back without one, as "f1".
void Add(TFormFieldTable& t, const std::string& html, int type, const std::string& value, int selected = 0,
         int button = bkNone) {
  std::string name = "$" + html;
  t.AddFormField(name, type, value, selected, button);
}

// A key that is missing gives nullopt, which differs from a saved empty string; SavedValuesReturn
// uses "" to mean a box saved as unchecked.
TSavedInput From(std::map<std::string, std::string> m) {
  return [m](const std::string& k) -> std::optional<std::string> {
    auto it = m.find(k);
    if (it == m.end()) return std::nullopt;
    return it->second;
  };
}
}  // namespace

// Twelve rows give ten entries, because the two color radios and the two pick options each merge
// into one entry whose items keep form order. The radio shows its selected value "blue". The box
// with an empty value shows "on" and is unchecked, since its selected is 0.
TEST(PanelEntriesFor, EachTypeAndButtonKind) {
  TFormFieldTable t;
  Add(t, "name", ftText, "Jo", 1);
  Add(t, "secret", ftHidden, "h", 1);
  Add(t, "go", ftText, "Send", 1, bkSubmit);
  Add(t, "img", ftText, "", 0, bkImage);
  Add(t, "clear", ftText, "", 0, bkReset);
  Add(t, "push", ftText, "", 0, bkButton);
  Add(t, "notes", ftTextArea, "line", 1);
  Add(t, "subscribe", ftCheckBox, "");
  Add(t, "color", ftRadio, "red");
  Add(t, "color", ftRadio, "blue", 1);
  Add(t, "pick", ftMultiple, "a");
  Add(t, "pick", ftMultiple, "b");
  auto e = PanelEntriesFor(t, nullptr, true, false);
  ASSERT_EQ(e.size(), 10u);
  struct Want {
    const char* label;
    TPanelControl control;
    const char* text;
  } want[] = {
      {"name", TPanelControl::Edit, "Jo"},
      {"secret (HIDDEN)", TPanelControl::Edit, "h"},
      {"go (SUBMIT BUTTON)", TPanelControl::Edit, "Send"},
      {"img (IMAGE)", TPanelControl::Edit, ""},
      {"clear (RESET BUTTON)", TPanelControl::Edit, ""},
      {"push (PUSH BUTTON)", TPanelControl::Edit, ""},
      {"notes", TPanelControl::Memo, "line"},
      {"subscribe", TPanelControl::CheckBox, "on"},
      {"color", TPanelControl::DropDown, "blue"},
      {"pick", TPanelControl::MultiList, ""},
  };
  for (size_t i = 0; i < e.size(); ++i) {
    EXPECT_EQ(e[i].label, want[i].label);
    EXPECT_EQ(e[i].control, want[i].control) << want[i].label;
    EXPECT_EQ(e[i].value.text, want[i].text) << want[i].label;
  }
  EXPECT_FALSE(e[7].value.checked);
  EXPECT_EQ(e[8].items, (std::vector<std::string>{"red", "blue"}));
  EXPECT_EQ(e[9].items, (std::vector<std::string>{"a", "b"}));
}

// A false second argument or a true fourth one gives no entries, and the table still holds its
// field.
TEST(PanelEntriesFor, OtherInputModesOrBrowserTestGiveNoneAndKeepTheTable) {
  TFormFieldTable t;
  Add(t, "a", ftText, "");
  EXPECT_TRUE(PanelEntriesFor(t, nullptr, false, false).empty());
  EXPECT_TRUE(PanelEntriesFor(t, nullptr, true, true).empty());
  EXPECT_EQ(t.Count(), 1);
}

// Of 301 fields, f0 is marked ftGone and left out, which leaves 300 entries running from f1 to
// f300.
TEST(PanelEntriesFor, AtMost300AndGoneFieldsLeftOut) {
  TFormFieldTable t;
  for (int i = 0; i < 301; ++i) Add(t, "f" + std::to_string(i), ftText, "");
  t.At(0).type = ftGone;
  auto e = PanelEntriesFor(t, nullptr, true, false);
  ASSERT_EQ(e.size(), 300u);
  EXPECT_EQ(e.front().value.fieldName, "f1");
  EXPECT_EQ(e.back().value.fieldName, "f300");
}

// A saved text area value is decoded, so %0D%0A becomes a line break. A saved "" unchecks a box
// the form checks, and a saved "on" checks one the form leaves unchecked.
TEST(PanelEntriesFor, SavedValuesReturn) {
  TFormFieldTable t;
  Add(t, "name", ftText, "default", 1);
  Add(t, "notes", ftTextArea, "");
  Add(t, "sub", ftCheckBox, "yes", 1);  // checked in the form
  Add(t, "sub2", ftCheckBox, "", 0);
  Add(t, "color", ftSelect, "red");
  Add(t, "color", ftSelect, "blue");
  auto e = PanelEntriesFor(t, From({{"name", "typed"}, {"notes", "a%0D%0Ab"}, {"sub", ""}, {"sub2", "on"},
                                    {"color", "blue"}}),
                           true, false);
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].value.text, "typed");
  EXPECT_EQ(e[1].value.text, "a\nb");
  EXPECT_FALSE(e[2].value.checked);  // saved unchecked beats the form's "checked"
  EXPECT_TRUE(e[3].value.checked);
  EXPECT_EQ(e[4].value.text, "blue");
  // Nothing saved: the form's "checked" decides.
  auto fresh = PanelEntriesFor(t, nullptr, true, false);
  EXPECT_TRUE(fresh[2].value.checked);
  EXPECT_FALSE(fresh[3].value.checked);
}

// The first call builds the query from the edited entries. With the third argument true, the last
// argument is taken as the whole query.
TEST(SimQueryInputFrom, ThePanelExampleGivesTheQuery) {
  TFormFieldTable t;
  Add(t, "name", ftText, "");
  Add(t, "subscribe", ftCheckBox, "");
  auto e = PanelEntriesFor(t, nullptr, true, false);
  e[0].value.text = "John Smith & Co";
  e[1].value.checked = true;
  TSimulatedQuery q = BuildSimulatedQuery(SimQueryInputFrom(e, "", false, ""));
  EXPECT_EQ(q.raw, "name=John+Smith+%26+Co&subscribe=on&");
  TSimulatedQuery b = BuildSimulatedQuery(SimQueryInputFrom(e, "", true, "x=1"));
  EXPECT_EQ(b.raw, "x=1");
}
