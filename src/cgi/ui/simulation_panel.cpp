/*
 * Builds the panel's controls from a list of entries and reads the typed values back. Rebuild
 * makes a fresh content widget with one label and one input per entry. It keeps each entry with
 * its two controls in rows_ and then hands the widget to the scroll area. Entries copies each
 * stored entry and replaces only the value part that its control kind edits. Rows keep the entry
 * order, so Label(i), Input(i) and Entries()[i] refer to one entry.
 */
#include "cgi/ui/simulation_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/text_codec.h"

namespace {
constexpr int kControlWidth = 260;
}  // namespace

TSimulationPanel::TSimulationPanel(QWidget* parent) : QScrollArea(parent) {
  setWidgetResizable(true);
  // An empty rebuild still gives the scroll area a content widget.
  Rebuild({});
}

void TSimulationPanel::Rebuild(std::vector<TPanelEntry> entries) {
  // The old row pointers belong to the previous content widget, which setWidget below replaces.
  rows_.clear();
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(25, 20, 25, 20);
  for (auto& e : entries) {
    TRow row;
    row.label = new QLabel(DecodeText(e.label), content);
    QWidget* input = nullptr;
    switch (e.control) {
      case TPanelControl::Memo: {
        auto* memo = new QPlainTextEdit(content);
        memo->setPlainText(DecodeText(e.value.text));
        memo->setFixedHeight(80);
        input = memo;
        break;
      }
      case TPanelControl::CheckBox: {
        auto* box = new QCheckBox(DecodeText(e.value.text), content);
        box->setChecked(e.value.checked);
        input = box;
        break;
      }
      case TPanelControl::DropDown: {
        auto* combo = new QComboBox(content);
        for (const auto& item : e.items) combo->addItem(DecodeText(item));
        // The selection is the last item whose text equals the stored value: items {"a","b","a"}
        // with value "a" give index 2. With no match the index stays -1, which Entries turns back
        // into "".
        int selected = -1;
        for (size_t i = 0; i < e.items.size(); ++i)
          if (e.items[i] == e.value.text) selected = static_cast<int>(i);
        combo->setCurrentIndex(selected);
        input = combo;
        break;
      }
      case TPanelControl::MultiList: {
        auto* list = new QListWidget(content);
        // The list starts with no item selected.
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        for (const auto& item : e.items) list->addItem(DecodeText(item));
        list->setFixedHeight(80);
        input = list;
        break;
      }
      case TPanelControl::Edit:
        input = new QLineEdit(DecodeText(e.value.text), content);
        break;
    }
    // A field name has no blank to wrap at: the label is as wide as its text needs.
    row.label->setFixedWidth(std::max(kControlWidth, row.label->sizeHint().width()));
    input->setFixedWidth(kControlWidth);
    layout->addWidget(row.label);
    layout->addWidget(input);
    layout->addSpacing(15);
    row.input = input;
    // The entry is moved only after its controls have been made from it.
    row.entry = std::move(e);
    rows_.push_back(std::move(row));
  }
  layout->addStretch(1);
  setWidget(content);  // frees the previous controls
}

std::vector<TPanelEntry> TSimulationPanel::Entries() const {
  std::vector<TPanelEntry> out;
  for (const auto& row : rows_) {
    // The copy keeps the label, the kind and the items. Memo, Edit and DropDown replace text,
    // CheckBox replaces checked, and MultiList replaces selections.
    TPanelEntry e = row.entry;
    switch (e.control) {
      case TPanelControl::Memo:
        // The cast relies on Rebuild having made this kind of control for this kind of entry.
        e.value.text = EncodeText(static_cast<QPlainTextEdit*>(row.input)->toPlainText());
        break;
      case TPanelControl::CheckBox:
        e.value.checked = static_cast<QCheckBox*>(row.input)->isChecked();
        break;
      case TPanelControl::DropDown: {
        auto* combo = static_cast<QComboBox*>(row.input);
        e.value.text = combo->currentIndex() >= 0 ? EncodeText(combo->currentText()) : std::string();
        break;
      }
      case TPanelControl::MultiList: {
        auto* list = static_cast<QListWidget*>(row.input);
        e.value.selections.clear();
        // Selections are collected in list order, not in the order they were clicked.
        for (int i = 0; i < list->count(); ++i)
          if (list->item(i)->isSelected()) e.value.selections.push_back(EncodeText(list->item(i)->text()));
        break;
      }
      case TPanelControl::Edit:
        e.value.text = EncodeText(static_cast<QLineEdit*>(row.input)->text());
        break;
    }
    out.push_back(std::move(e));
  }
  return out;
}
