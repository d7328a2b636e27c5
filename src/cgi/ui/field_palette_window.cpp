/*
 * Shows the entries of the settings file's "Fields" section as a list and puts a field's Perl name
 * on the clipboard on a double-click. LoadFrom clears and refills the list on every call.
 * CopyPerlName turns the item's text back into the stored code page, takes the name out of that
 * line with PerlNameOfPaletteLine, and decodes the result for the clipboard.
 */
#include "cgi/ui/field_palette_window.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "cgi/form/field_palette.h"
#include "platform/profile.h"
#include "platform/ui/text_codec.h"

TFieldPaletteWindow::TFieldPaletteWindow(QWidget* parent) : QWidget(parent), list_(new QListWidget(this)) {
  setWindowTitle("Field Palette");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Double-click a field to copy its Perl name.", this));
  layout->addWidget(list_);
  resize(320, 400);
  connect(list_, &QListWidget::itemDoubleClicked, this, &TFieldPaletteWindow::CopyPerlName);
}

void TFieldPaletteWindow::LoadFrom(const std::string& settingsPath) {
  list_->clear();
  TProfileFile file(settingsPath);
  std::vector<std::string> keys = file.ReadKeys("Fields");
  // Keys are the record numbers; the file may hold them in any order.
  std::vector<std::pair<long, std::string>> numbered;
  for (const auto& k : keys) {
    char* end = nullptr;
    long n = std::strtol(k.c_str(), &end, 10);
    // Only keys that are wholly a decimal number count: for "12a", strtol stops at 'a'; for "",
    // end points at the terminator, so the empty check is what rejects it.
    if (end && *end == '\0' && !k.empty()) numbered.emplace_back(n, k);
  }
  // Sorting the pairs puts them in number order, so "2" comes before "10" where string order would
  // reverse them.
  std::sort(numbered.begin(), numbered.end());
  for (const auto& [n, k] : numbered)
    list_->addItem(DecodeText(file.ReadString("Fields", k, "", 100000)));
}

void TFieldPaletteWindow::CopyPerlName(QListWidgetItem* item) {
  if (!item) return;
  QApplication::clipboard()->setText(DecodeText(PerlNameOfPaletteLine(EncodeText(item->text()))));
}
