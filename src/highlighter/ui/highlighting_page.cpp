// The Highlighting page of the editor options dialog: styles, colours, attributes, font.
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <algorithm>

#include "editor/control/lines_adapter.h"
#include "editor/control/messages.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "highlighter/ui/color_button.h"
#include "highlighter/ui/options_dialog.h"
#include "highlighter/options/working_settings_scope.h"
#include "platform/string_table.h"
#include "platform/ui/focus_frame.h"
#include "platform/ui/tab_order.h"
#include "platform/ui/text_codec.h"

namespace {
// The size is fitted at once so callers can right-align a label by its width before layout.
QLabel* Label(QWidget* parent, const QString& text, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->move(left, top);
  label->adjustSize();
  return label;
}

// Value is the charset number kept in the settings and as the charset combo's item data. System
// filters the font families offered for it.
struct TCharSet {
  const char* Name;
  int Value;
  QFontDatabase::WritingSystem System;  // Any: every family
};
constexpr TCharSet kCharSets[] = {
    {"ANSI", 0, QFontDatabase::Any},
    {"Default", 1, QFontDatabase::Any},
    {"Symbol", 2, QFontDatabase::Symbol},
    {"MAC", 77, QFontDatabase::Any},
    {"SHIFTJIS", 128, QFontDatabase::Japanese},
    {"Hangeul", 129, QFontDatabase::Korean},
    {"Johab", 130, QFontDatabase::Korean},
    {"GB2312", 134, QFontDatabase::SimplifiedChinese},
    {"Chinese Big5", 136, QFontDatabase::TraditionalChinese},
    {"Greek", 161, QFontDatabase::Greek},
    {"Turkish", 162, QFontDatabase::Latin},
    {"Hebrew", 177, QFontDatabase::Hebrew},
    {"Arabic", 178, QFontDatabase::Arabic},
    {"Baltic", 186, QFontDatabase::Latin},
    {"Russian", 204, QFontDatabase::Cyrillic},
    {"Thai", 222, QFontDatabase::Thai},
    {"East Europe", 238, QFontDatabase::Latin},
    {"OEM", 255, QFontDatabase::Any},
};

// Compares decoded text, so case folding works on characters, not raw bytes.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return DecodeText(a).compare(DecodeText(b), Qt::CaseInsensitive) == 0;
}
}  // namespace

// An unknown charset, or one mapped to Any, lists every family. Case-insensitive duplicates are
// dropped only when adjacent in families() order. The final sort is byte order, so upper case
// comes before lower.
std::vector<std::string> TOptionsDialog::GetFontFamilies(int charSet) {
  QFontDatabase::WritingSystem system = QFontDatabase::Any;
  for (const TCharSet& c : kCharSets)
    if (c.Value == charSet) system = c.System;
  std::vector<std::string> names;
  for (const QString& family : QFontDatabase::families(system)) {
    std::string name = EncodeText(family);
    if (names.empty() || !SameIgnoringCase(names.back(), name)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Handlers that programmatic changes would trigger test updating_. The fill methods set it so that
// loading values never writes them back.
void TOptionsDialog::BuildHighlightingPage() {
  QWidget* page = HighlightingPage;
  Label(page, LoadQStr(4319), 8, 6);
  LangNameBox = new QLineEdit(page);
  LangNameBox->setGeometry(160, 3, 340, 21);
  LangNameBox->setReadOnly(true);
  // The elements with their colours and attributes are one block above the font boxes, and
  // the two colours a column in it: Tab goes through each group before the next. Positions
  // inside the block are the page's less its top.
  constexpr int kBlockTop = 24;
  auto* block = new QWidget(page);
  // The block is 168 - 24 = 144 high, so it ends at page y 168 just above the font boxes.
  block->setGeometry(0, kBlockTop, 508, 168 - kBlockTop);
  Label(block, LoadQStr(4320), 8, 24 - kBlockTop);
  SynElementsBox = new QListWidget(block);
  SynElementsBox->setGeometry(8, 38 - kBlockTop, 160, 99);
  ShowFocusFrame(*SynElementsBox);
  connect(SynElementsBox, &QListWidget::currentRowChanged, this, [this] {
    if (!updating_) Guard([this] { SynElementsBoxClick(); });
  });
  auto* colours = new QWidget(block);
  colours->move(176, 37 - kBlockTop);
  QLabel* fg = Label(colours, LoadQStr(4322), 0, 0);
  // 88 - 37 = 51 inside the column, which is page y 88.
  QLabel* bg = Label(colours, LoadQStr(4324), 0, 88 - 37);
  ForeButton = new TDFSColorButton(colours);
  BackButton = new TDFSColorButton(colours);
  ForeButton->setGeometry(fg->x(), fg->y() + fg->height() + 4, 124, 22);
  BackButton->setGeometry(bg->x(), bg->y() + bg->height() + 4, 124, 22);
  // Sized to end at the back button's bottom edge, so the column holds both labels and buttons.
  colours->resize(124, BackButton->geometry().bottom() + 1);
  for (TDFSColorButton* b : {ForeButton, BackButton}) {
    // Each button uses the dialog's own ColorDialog when set, otherwise a Qt colour dialog
    // parented on this dialog.
    b->ColorDialog = [this](TColor& color, std::vector<std::string>& custom) {
      return ColorDialog ? ColorDialog(color, custom) : QtColorDialog(this)(color, custom);
    };
    // DoColorGridChange reads both buttons, so either one changing stores both where allowed.
    b->OnColorChange = [this](QObject*) { Guard([this] { DoColorGridChange(); }); };
  }
  auto* attributes = new QGroupBox(LoadQStr(4328), block);
  attributes->setGeometry(340, 33 - kBlockTop, 160, 68);
  UseBoldBox = new QCheckBox(LoadQStr(4329), attributes);
  UseItalicBox = new QCheckBox(LoadQStr(4330), attributes);
  UseUnderlineBox = new QCheckBox(LoadQStr(4331), attributes);
  // Tag 1, 2, 3 give rows at y 16, 32, 48 and style bits 1, 2, 4 in UseBoldBoxClick. Each lambda
  // captures its own copy of tag.
  int tag = 1;
  for (QCheckBox* b : {UseBoldBox, UseItalicBox, UseUnderlineBox}) {
    b->setGeometry(8, 16 + (tag - 1) * 16, 140, 16);
    connect(b, &QCheckBox::clicked, this, [this, tag] { Guard([this, tag] { UseBoldBoxClick(tag); }); });
    ++tag;
  }
  auto* defaults = new QGroupBox(LoadQStr(4347), block);
  defaults->setGeometry(340, 110 - kBlockTop, 160, 56);
  UseDefForeBox = new QCheckBox(LoadQStr(4322), defaults);
  UseDefBackBox = new QCheckBox(LoadQStr(4324), defaults);
  UseDefForeBox->setGeometry(8, 16, 140, 16);
  UseDefBackBox->setGeometry(8, 33, 140, 16);
  // Tag 1 means the foreground default and tag 0 the background in UseDefForeBoxClick.
  connect(UseDefForeBox, &QCheckBox::clicked, this, [this] { Guard([this] { UseDefForeBoxClick(1); }); });
  connect(UseDefBackBox, &QCheckBox::clicked, this, [this] { Guard([this] { UseDefForeBoxClick(0); }); });
  QLabel* fontLabel = Label(page, LoadQStr(4364), 0, 0);
  // Right-aligns the label to end 4 pixels before its box at x 60.
  fontLabel->move(60 - 4 - fontLabel->width(), 149);
  FontNameBox = new QComboBox(page);
  FontNameBox->setGeometry(60, 146, 180, 21);
  QLabel* sizeLabel = Label(page, LoadQStr(4341), 0, 0);
  sizeLabel->move(290 - 4 - sizeLabel->width(), 149);
  FontSizeBox = new QComboBox(page);
  FontSizeBox->setGeometry(290, 146, 55, 21);
  // FillFonts selects a size by its text, so a size not listed leaves the box with no selection.
  for (const char* size : {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "30"})
    FontSizeBox->addItem(QString::fromLatin1(size));
  QLabel* charsetLabel = Label(page, QStringLiteral("Charset"), 0, 0);
  charsetLabel->move(60 - 4 - charsetLabel->width(), 174);
  FontFamilyBox = new QComboBox(page);
  FontFamilyBox->setGeometry(60, 171, 180, 21);
  for (QComboBox* box : {FontNameBox, FontSizeBox, FontFamilyBox}) PassCtrlTabOn(*box);
  std::vector<std::pair<std::string, int>> sets;
  for (const TCharSet& c : kCharSets) sets.emplace_back(c.Name, c.Value);
  // Pairs compare by name first, so the list is alphabetical and each item carries its charset
  // number as data.
  std::sort(sets.begin(), sets.end());
  for (const auto& [name, value] : sets) FontFamilyBox->addItem(QString::fromLatin1(name.c_str()), value);
  // currentIndexChanged also fires on clear() and setCurrentIndex(), which the fill code does
  // under updating_.
  connect(FontNameBox, &QComboBox::currentIndexChanged, this, [this] {
    if (!updating_) Guard([this] { FontNameBoxChange(); });
  });
  connect(FontSizeBox, &QComboBox::currentIndexChanged, this, [this] {
    if (!updating_) Guard([this] { FontSizeBoxChange(); });
  });
  connect(FontFamilyBox, &QComboBox::currentIndexChanged, this, [this] {
    if (!updating_) Guard([this] { FontFamilyBoxChange(); });
  });
  FEditor = new TVizodiViduWidget(page);
  FEditor->setGeometry(8, 204, 500, 113);
  FEditor->setFocusPolicy(Qt::ClickFocus);
  FEditor->Control().SetReadOnly(true);
  // Mouse events of the preview's viewport go to this dialog's eventFilter.
  FEditor->viewport()->installEventFilter(this);
}

void TOptionsDialog::FillHighlightingPage() {
  TCustomVizodiVidu& preview = FEditor->Control();
  LangNameBox->setText(DecodeText(Working().LanguageName));
  preview.SetLines({});
  preview.Lines().SetTextStr(Working().ExampleText);
  preview.SetSelStart(0);
  updating_ = true;
  SynElementsBox->clear();
  // Numbers with an empty name are skipped, so list rows and style numbers need not line up. Each
  // row carries its format number as data.
  for (int n = 1; n <= TSM_Settings::kEditableStyles; ++n) {
    const TEditableEntry entry = Working().GetEditableEntry(n);
    if (entry.Name.empty()) continue;
    auto* item = new QListWidgetItem(DecodeText(entry.Name), SynElementsBox);
    item->setData(Qt::UserRole, entry.Format);
  }
  // The three fixed rows carry kSelectedText, kLeftMargin and kGutter as data. The handlers treat
  // any value below kSelectedText as a format number, so these constants must stay above every
  // format number.
  const std::pair<int, int> fixed[] = {{4360, kSelectedText}, {4361, kLeftMargin}, {4362, kGutter}};
  for (const auto& [id, value] : fixed) (new QListWidgetItem(LoadQStr(id), SynElementsBox))->setData(Qt::UserRole, value);
  SynElementsBox->setCurrentRow(0);
  // The row change at 494 was suppressed, so the first row is shown by the explicit call after it.
  updating_ = false;
  SynElementsBoxClick();
  preview.ApplySettings();
  // Cursor-after-end-of-line is offered only for a fixed-pitch preview font.
  CursorAfterEOLBox->setEnabled(preview.FixedPitch());
  FEditor->viewport()->update();
}

void TOptionsDialog::FillFonts() {
  TCustomVizodiVidu& preview = FEditor->Control();
  updating_ = true;
  // Placeholder list. FontFamilyBoxChange replaces it when the stored charset is found.
  fontNames_ = GetFontFamilies(1);
  // A charset missing from the table gives -1. The charset box is then empty and
  // FontFamilyBoxChange returns at once, leaving the name box as it was.
  const int charSet = FontFamilyBox->findData(Working().FontCharSet);
  FontFamilyBox->setCurrentIndex(charSet);
  updating_ = false;
  FontFamilyBoxChange();
  updating_ = true;
  FontSizeBox->setCurrentIndex(FontSizeBox->findText(QString::number(preview.GetFont().Size)));
  updating_ = false;
}

int TOptionsDialog::ChosenElement() const {
  const QListWidgetItem* item = SynElementsBox->currentItem();
  // -1 when no row is current, which every handler treats as nothing to do.
  return item ? item->data(Qt::UserRole).toInt() : -1;
}

void TOptionsDialog::SynElementsBoxClick() {
  const int element = ChosenElement();
  if (element < 0 || !scope_) return;
  TSM_Settings& w = Working();
  // SetColor below calls OnColorChange. With updating_ set, DoColorGridChange returns without
  // storing.
  updating_ = true;
  // Clears updating_ on every exit from here on, including an exception.
  struct TDone {
    bool& f;
    ~TDone() { f = false; }
  } done{updating_};
  // A colour button is disabled while its element uses the default colour, and the colour is still
  // shown.
  if (element < kSelectedText) {
    const TFormatEntry f = w.GetFormatEntry(static_cast<uint8_t>(element));
    UseBoldBox->setChecked(f.Style & fsBold);
    UseItalicBox->setChecked(f.Style & fsItalic);
    UseUnderlineBox->setChecked(f.Style & fsUnderline);
    UseDefForeBox->setEnabled(true);
    UseDefBackBox->setEnabled(true);
    UseDefForeBox->setChecked(f.UseDefaultText);
    UseDefBackBox->setChecked(f.UseDefaultBack);
    ForeButton->setEnabled(!f.UseDefaultText);
    ForeButton->SetColor(f.TextColor);
    BackButton->setEnabled(!f.UseDefaultBack);
    BackButton->SetColor(f.BackColor);
  } else if (element == kSelectedText) {
    UseDefForeBox->setEnabled(true);
    UseDefBackBox->setEnabled(true);
    UseDefForeBox->setChecked(w.SelTextUseDefault);
    UseDefBackBox->setChecked(w.SelBackUseDefault);
    ForeButton->SetColor(w.SelTextColor);
    ForeButton->setEnabled(!w.SelTextUseDefault);
    BackButton->SetColor(w.SelTextBack);
    BackButton->setEnabled(!w.SelBackUseDefault);
  } else {
    const bool margin = element == kLeftMargin;
    UseDefForeBox->setEnabled(false);
    ForeButton->setEnabled(false);
    const uint8_t useDefault = margin ? w.MarginUseDefault : w.GutterUseDefault;
    UseDefBackBox->setEnabled(true);
    UseDefBackBox->setChecked(useDefault);
    BackButton->SetColor(margin ? w.MarginColor : w.GutterColor);
    BackButton->setEnabled(!useDefault);
  }
  ForeButton->update();
  BackButton->update();
}

void TOptionsDialog::RefreshPreview() {
  TCustomVizodiVidu& preview = FEditor->Control();
  preview.ApplySettings();
  preview.SetSelStart(preview.GetSelStart());
  FEditor->viewport()->update();
}

void TOptionsDialog::UseBoldBoxClick(int tag) {
  const int element = ChosenElement();
  if (updating_ || element < 0 || element >= kSelectedText) return;
  // Worked example: tag 3 (underline) gives bit 1 << 2 = 4, set or cleared from that box's checked
  // state.
  const uint8_t bit = static_cast<uint8_t>(1 << (tag - 1));
  TFormatEntry f = Working().GetFormatEntry(static_cast<uint8_t>(element));
  const QCheckBox* box = tag == 1 ? UseBoldBox : tag == 2 ? UseItalicBox : UseUnderlineBox;
  f.Style = box->isChecked() ? f.Style | bit : f.Style & ~bit;
  // Marks the format as set by the user.
  f.InUse = 1;
  Working().SetFormatEntry(static_cast<uint8_t>(element), f);
  Working().RefreshResources();
  RefreshPreview();
}

void TOptionsDialog::UseDefForeBoxClick(int tag) {
  const int element = ChosenElement();
  if (updating_ || element < 0) return;
  TSM_Settings& w = Working();
  const uint8_t on = (tag == 1 ? UseDefForeBox : UseDefBackBox)->isChecked() ? 1 : 0;
  if (element < kSelectedText) {
    TFormatEntry f = w.GetFormatEntry(static_cast<uint8_t>(element));
    (tag == 1 ? f.UseDefaultText : f.UseDefaultBack) = on;
    f.InUse = 1;
    w.SetFormatEntry(static_cast<uint8_t>(element), f);
  } else if (element == kSelectedText) {
    (tag == 1 ? w.SelTextUseDefault : w.SelBackUseDefault) = on;
  } else if (tag == 0) {
    (element == kLeftMargin ? w.MarginUseDefault : w.GutterUseDefault) = on;
  }
  RefreshPreview();
  // Re-reads the element so the colour buttons follow the new default setting.
  SynElementsBoxClick();
}

void TOptionsDialog::DoColorGridChange() {
  const int element = ChosenElement();
  if (updating_ || element < 0 || !scope_) return;
  TSM_Settings& w = Working();
  const TColor fore = ForeButton->Color(), back = BackButton->Color();
  // Colours set to use the default are left as stored, even though the button shows a value.
  if (element < kSelectedText) {
    TFormatEntry f = w.GetFormatEntry(static_cast<uint8_t>(element));
    if (!f.UseDefaultText) f.TextColor = fore;
    if (!f.UseDefaultBack) f.BackColor = back;
    f.InUse = 1;
    w.SetFormatEntry(static_cast<uint8_t>(element), f);
  } else if (element == kSelectedText) {
    if (!w.SelTextUseDefault) w.SelTextColor = fore;
    if (!w.SelBackUseDefault) w.SelTextBack = back;
  } else if (element == kLeftMargin) {
    if (!w.MarginUseDefault) w.MarginColor = back;
  } else if (!w.GutterUseDefault) {
    w.GutterColor = back;
  }
  RefreshPreview();
}

void TOptionsDialog::FontNameBoxChange() {
  if (FontNameBox->currentIndex() < 0) return;
  TCustomVizodiVidu& preview = FEditor->Control();
  TFontAttributes font = preview.GetFont();
  // The font name goes to both the working settings and the preview.
  font.Name = EncodeText(FontNameBox->currentText());
  Working().FontName = font.Name;
  preview.SetFont(font);
  CursorAfterEOLBox->setEnabled(preview.FixedPitch());
  FEditor->viewport()->update();
}

void TOptionsDialog::FontSizeBoxChange() {
  if (FontSizeBox->currentIndex() < 0) return;
  TCustomVizodiVidu& preview = FEditor->Control();
  TFontAttributes font = preview.GetFont();
  font.Size = FontSizeBox->currentText().toInt();
  Working().FontSize = font.Size;
  preview.SetFont(font);
  CursorAfterEOLBox->setEnabled(preview.FixedPitch());
  FEditor->viewport()->update();
}

void TOptionsDialog::FontFamilyBoxChange() {
  if (FontFamilyBox->currentIndex() < 0) return;
  const int charSet = FontFamilyBox->currentData().toInt();
  // Rebuilds the name list for the chosen charset.
  fontNames_ = GetFontFamilies(charSet);
  TCustomVizodiVidu& preview = FEditor->Control();
  updating_ = true;
  FontNameBox->clear();
  for (const std::string& name : fontNames_) FontNameBox->addItem(DecodeText(name));
  int index = -1;
  for (size_t i = 0; i < fontNames_.size(); ++i)
    if (SameIgnoringCase(fontNames_[i], preview.GetFont().Name)) index = static_cast<int>(i);
  FontNameBox->setCurrentIndex(index);
  updating_ = false;
  // If the preview font is not in the new list, the name box has no selection and the preview's
  // charset is unchanged. This method does not write the charset to Working().
  if (index >= 0) {
    TFontAttributes font = preview.GetFont();
    font.CharSet = static_cast<uint8_t>(charSet);
    preview.SetFont(font);
  }
}

void TOptionsDialog::EditorMouseDown(QPoint point) {
  if (!scope_ || !FEditor->viewport()->rect().contains(point)) return;
  // Worked example: after (100, 40), a press at (104, 45) is ignored and (106, 40) is handled,
  // because both axes must be within 5 pixels to be ignored.
  if (std::abs(point.x() - lastMousePoint_.x()) <= 5 && std::abs(point.y() - lastMousePoint_.y()) <= 5) return;
  lastMousePoint_ = point;
  TCustomVizodiVidu& preview = FEditor->Control();
  // Uses the caret position, not the pressed point, to find the token.
  const int32_t index = preview.GetSelStart();
  if (index >= preview.GetTextLen()) return;
  const uint8_t token = preview.GetTokenAtCharPos(index);
  // A token of 255 is skipped.
  if (token == 255) return;
  // Maps the token to its format number and selects the list row carrying that number. If no row
  // carries it, the selection stays.
  const uint8_t format = Working().GetMapEntry(token);
  for (int row = 0; row < SynElementsBox->count(); ++row)
    if (SynElementsBox->item(row)->data(Qt::UserRole).toInt() == format) {
      SynElementsBox->setCurrentRow(row);  // shown through its change handler
      return;
    }
}
