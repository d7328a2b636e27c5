// The Options page of the editor options dialog: option bits, margins, tabs.
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "editor/control/messages.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "highlighter/options/margin_values.h"
#include "highlighter/ui/options_dialog.h"
#include "highlighter/ui/spin_button.h"
#include "highlighter/options/working_settings_scope.h"
#include "platform/string_table.h"
#include "platform/ui/tab_order.h"
#include "platform/ui/text_codec.h"

namespace {
// Makes a bold string-table caption at (left, top), sized to its text.
QLabel* BoldLabel(QWidget* parent, int id, int left, int top) {
  auto* label = new QLabel(LoadQStr(id), parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  label->move(left, top);
  label->adjustSize();
  return label;
}

// A label right-aligned against the box that follows it.
QLineEdit* LabelledBox(QWidget* parent, int id, int left, int top, int width, QLabel** label = nullptr) {
  // The box is 21 high. Its label ends 4 pixels left of it and is centred on it: a 13-pixel label
  // sits at top + 4.
  auto* box = new QLineEdit(parent);
  box->setGeometry(left, top, width, 21);
  auto* text = new QLabel(LoadQStr(id), parent);
  text->adjustSize();
  text->move(left - 4 - text->width(), top + (21 - text->height()) / 2);
  if (label) *label = text;
  return box;
}

// The option bit is kept on each check box, so FillOptionsPage and SHIFTSelectBoxClick can go from
// box to bit without a table. A box without kFilterProperty reads 0 in eventFilter and is not
// filtered.
constexpr const char* kOptionProperty = "optionBit";
constexpr const char* kFilterProperty = "keyFilter";  // 1: margin boxes, 2: number boxes
}  // namespace

void TOptionsDialog::BuildOptionsPage() {
  auto* group = new QGroupBox(LoadQStr(4297), OptionsPage);
  group->setGeometry(8, 8, 500, 171);
  // Uses clicked rather than toggled, because setChecked in FillOptionsPage does not emit clicked.
  auto box = [&](QWidget* parent, int id, uint32_t bit, int left, int top, int width) {
    auto* b = new QCheckBox(LoadQStr(id), parent);
    b->setGeometry(left, top, width, 17);
    b->setProperty(kOptionProperty, static_cast<uint>(bit));
    connect(b, &QCheckBox::clicked, this, [this, b] { Guard([this, b] { SHIFTSelectBoxClick(b); }); });
    return b;
  };
  struct Column {
    std::vector<std::tuple<QCheckBox**, int, uint32_t>> boxes;
  };
  const Column columns[] = {
      {{{&WrapLineBox, 4301, smoPrintWrap}, {&LineNosBox, 4302, smoPrintLineNos}, {&FileNamBox, 4303, smoPrintFilename},
        {&DateBox, 4304, smoPrintDate}, {&PageNosBox, 4305, smoPrintPageNos}}},
      {{{&DispWrapBox, 4307, smoWordWrap}, {&WrapOverrideBox, 4308, smoWrapOverride}, {&AutoIndentBox, 4309, smoAutoIndent},
        {&TabColBox, 4310, smoTabToColumn}, {&SmartFillBox, 4343, smoSmartFill}, {&UseTabBox, 4344, smoUseTAB},
        {&EdLineNosBox, 4365, smoLineNumbers}}},
      {{{&MarkWrapBox, 4345, smoShowWrapGlyph}, {&TitleAsFilenameBox, 4335, smoTitleAsFilename},
        {&BlockCursorBox, 4336, smoBlockOverwriteCursor}, {&WordSelectBox, 4311, smoWordSelect},
        {&PrnSynHighlightBox, 4312, smoSyntaxHighlight}, {&CursorAfterEOLBox, 4366, smoCaretAfterEOL},
        {&ShowAllCharsBox, 4369, smoShowAllChars}}},
  };
  // Each column is as wide as its longest caption in the font found here, so none is cut.
  // A column is a group of its own, so that Tab goes down it before it goes to the next.
  int left = 16;
  // Each column is as wide as its widest box. The gap after the first column is 12 and after the
  // second 6. Widths 120 and 150 give lefts 16, 148 and 304. Boxes are 16 apart, so a column of 5
  // is 81 high.
  int lefts[3] = {};
  for (int c = 0; c < 3; ++c) {
    lefts[c] = left;
    auto* column = new QWidget(group);
    int top = 0, width = 0;
    std::vector<QCheckBox*> made;
    for (const auto& [field, id, bit] : columns[c].boxes) {
      *field = box(column, id, bit, 0, top, 0);
      width = std::max(width, (*field)->sizeHint().width());
      made.push_back(*field);
      top += 16;
    }
    for (QCheckBox* b : made) b->resize(width, 17);
    column->setGeometry(left, 35, width, top + 1);
    left += width + (c == 0 ? 12 : 6);
  }
  // Only the first two columns get a bold heading. The divider stands 8 pixels left of the second
  // column.
  BoldLabel(group, 4300, lefts[0], 17);
  BoldLabel(group, 4306, lefts[1], 17);
  auto* divider = new QFrame(group);
  divider->setFrameShape(QFrame::VLine);
  divider->setFrameShadow(QFrame::Sunken);
  divider->setGeometry(lefts[1] - 8, 20, 2, 140);
  auto* margins = new QGroupBox(OptionsPage);
  margins->setGeometry(8, 182, 500, 59);
  // These two boxes also carry option bits, so FillOptionsPage and SHIFTSelectBoxClick handle them
  // like the columns.
  VisRMarginBox = box(margins, 4315, smoShowRMargin, 8, 12, 160);
  VisGutterBox = box(margins, 4316, smoShowGutter, 212, 12, 180);
  RightMarginWidthBox = LabelledBox(margins, 4317, 100, 32, 45);
  LeftBorderWidthBox = LabelledBox(margins, 4318, 300, 32, 45);
  // Each edit is checked at once through textChanged. editingFinished writes back the value the
  // preview actually holds.
  for (QLineEdit* b : {RightMarginWidthBox, LeftBorderWidthBox}) {
    b->setMaxLength(3);
    b->setProperty(kFilterProperty, 1);
    b->installEventFilter(this);
    connect(b, &QLineEdit::textChanged, this, [this, b] { Guard([this, b] { MarginBoxChanged(b); }); });
    connect(b, &QLineEdit::editingFinished, this, [this, b] { Guard([this, b] { MarginBoxLeft(b); }); });
  }
  // The spin buttons sit inside the right end of their boxes, and Tab reaches each after its box.
  auto spin = [&](QLineEdit* edit, int tag) {
    auto* s = new TSpinButton(margins);
    // The spin's left edge is 17 pixels in from the box's right end: a box at x 300 and 45 wide
    // gives x 328. It is 8 wide and 4 shorter than the box.
    const int width = std::max(8, 15);
    s->SetBounds(edit->x() + edit->width() - width - 2, edit->y() + 2, 8, edit->height() - 4);
    s->raise();
    s->OnUpClick = [this, tag](QObject*) { Guard([this, tag] { ParaSpinClick(tag, true); }); };
    s->OnDownClick = [this, tag](QObject*) { Guard([this, tag] { ParaSpinClick(tag, false); }); };
    return s;
  };
  // Tag 1 is the gutter and 2 the right margin; ParaSpinClick maps them back the same way.
  GutterSpin = spin(LeftBorderWidthBox, 1);
  MarginSpin = spin(RightMarginWidthBox, 2);
  SetTabOrder({RightMarginWidthBox, MarginSpin, LeftBorderWidthBox, GutterSpin});
  IndentStepBox = LabelledBox(OptionsPage, 4313, 160, 249, 30);
  WrapColumnBox = LabelledBox(OptionsPage, 4314, 160, 272, 30);
  TabColumnsBox = LabelledBox(OptionsPage, 4337, 318, 249, 190);
  DeftabBox = LabelledBox(OptionsPage, 4338, 318, 272, 30);
  // Only these two boxes are key-filtered. The tab columns and default tab boxes take any key and
  // are checked when left.
  for (QLineEdit* b : {IndentStepBox, WrapColumnBox}) {
    b->setProperty(kFilterProperty, 2);
    b->installEventFilter(this);
    connect(b, &QLineEdit::editingFinished, this, [this, b] { Guard([this, b] { NumberBoxLeft(b); }); });
  }
  connect(TabColumnsBox, &QLineEdit::editingFinished, this, [this] { Guard([this] { TabColumnsBoxExit(); }); });
  connect(DeftabBox, &QLineEdit::editingFinished, this, [this] { Guard([this] { DeftabBoxExit(); }); });
  // RightToLeft puts the check square after its caption.
  ShowWrapColumnBox = box(OptionsPage, 4346, smoShowWrapColumn, 6, 296, 185);
  ShowWrapColumnBox->setLayoutDirection(Qt::RightToLeft);
  // The four boxes below the margins stand in two rows: Tab goes along each row.
  SetTabOrder({GutterSpin, IndentStepBox, TabColumnsBox, WrapColumnBox, DeftabBox, ShowWrapColumnBox});
}

// Margins come from the working copy, the other values from the preview. updating_ keeps the
// change and click handlers quiet while the boxes are set. findChildren also reaches the margins
// group and ShowWrapColumnBox, since all were made by `box` with a bit.
void TOptionsDialog::FillOptionsPage() {
  updating_ = true;
  TCustomVizodiVidu& preview = FEditor->Control();
  LeftBorderWidthBox->setText(QString::number(Working().GutterWidth));
  RightMarginWidthBox->setText(QString::number(Working().RightMargin));
  const uint32_t options = preview.OptionBits();
  for (QCheckBox* b : OptionsPage->findChildren<QCheckBox*>())
    b->setChecked((options & b->property(kOptionProperty).toUInt()) != 0);
  // Tab-to-column can only be set while word wrap is off.
  TabColBox->setEnabled(!(options & smoWordWrap));
  IndentStepBox->setText(QString::number(preview.GetIndentStep()));
  WrapColumnBox->setText(QString::number(preview.GetWrapColumn()));
  TabColumnsBox->setText(DecodeText(preview.GetTabColumns()));
  DeftabBox->setText(QString::number(preview.GetTabDefault()));
  updating_ = false;
}

// Starts from the preview's current bits, flips the one bit this box carries, and writes the
// result to both the working copy and the preview.
void TOptionsDialog::SHIFTSelectBoxClick(QCheckBox* box) {
  if (updating_) return;
  TCustomVizodiVidu& preview = FEditor->Control();
  uint32_t options = preview.OptionBits();
  const uint32_t bit = box->property(kOptionProperty).toUInt();
  options = box->isChecked() ? options | bit : options & ~bit;
  Working().Options = options;
  preview.SetOptionBits(options, false);
  TabColBox->setEnabled(!(options & smoWordWrap));
}

// The box gets the key synchronously, so textChanged reaches MarginBoxChanged while typing_ still
// names it. Returning true stops the filtered event from being delivered again.
bool TOptionsDialog::Typed(QLineEdit* box, QEvent* event) {
  // The box handles the key now, so that its change handler knows the user is typing.
  typing_ = box;
  static_cast<QObject*>(box)->event(event);
  typing_ = nullptr;
  return true;
}

// A value MarginValue rejects puts "1" in the box and uses 1. The modified flag is kept only if
// the user typed. When not typed, as from a spin or setText, MarginBoxLeft runs at once. While
// typing, the box keeps the user's text until editing ends.
void TOptionsDialog::MarginBoxChanged(QLineEdit* box) {
  if (updating_ || !scope_) return;
  const bool typed = typing_ == box;
  TCustomVizodiVidu& preview = FEditor->Control();
  int32_t value = 1;
  try {
    value = MarginValue(EncodeText(box->text()));
  } catch (const Exception&) {
    // "0-199 only": the box restarts from 1.
    updating_ = true;
    box->setText(QStringLiteral("1"));
    box->setModified(typed);
    updating_ = false;
  }
  // Only the preview takes the value: it refuses what it cannot show, and the working copy
  // (its settings) keeps what it accepted.
  if (box == LeftBorderWidthBox)
    preview.SetGutter(value);
  else
    preview.SetRightMargin(value);
  if (!typed) MarginBoxLeft(box);
}

// Shows what the preview holds: if it refused 150 and kept 40, the box goes back to 40.
void TOptionsDialog::MarginBoxLeft(QLineEdit* box) {
  if (!scope_) return;
  TCustomVizodiVidu& preview = FEditor->Control();
  const int32_t held = box == LeftBorderWidthBox ? preview.GetGutter() : preview.GetRightMargin();
  updating_ = true;
  box->setText(QString::number(held));
  box->setModified(false);
  updating_ = false;
}

// setText fires textChanged with typing_ null, so MarginBoxChanged applies the value and rewrites
// the box at once.
void TOptionsDialog::ParaSpinClick(int tag, bool up) {
  QLineEdit* box = tag == 1 ? LeftBorderWidthBox : RightMarginWidthBox;
  box->setText(DecodeText(SpinMarginText(EncodeText(box->text()), up)));
}

// The preview may adjust the value, so the box and the working copy take back what it holds.
void TOptionsDialog::NumberBoxLeft(QLineEdit* box) {
  if (!scope_) return;
  TCustomVizodiVidu& preview = FEditor->Control();
  const int32_t value = BoxNumber(EncodeText(box->text()));
  if (box == WrapColumnBox) {
    preview.SetWrapColumn(value);
    box->setText(QString::number(preview.GetWrapColumn()));
    Working().WordWrapColumn = preview.GetWrapColumn();
  } else {
    preview.SetIndentStep(value);
    box->setText(QString::number(preview.GetIndentStep()));
    Working().IndentStep = preview.GetIndentStep();
  }
}

// Only an EVizodiVidu restores the old columns and is reported here; other exceptions go up to
// Guard.
void TOptionsDialog::TabColumnsBoxExit() {
  if (!scope_) return;
  TCustomVizodiVidu& preview = FEditor->Control();
  const std::string old = preview.GetTabColumns();
  try {
    preview.SetTabColumns(EncodeText(TabColumnsBox->text()));
  } catch (const EVizodiVidu& e) {
    preview.SetTabColumns(old);
    TabColumnsBox->setText(DecodeText(old));
    ShowError(e.Message());
  }
}

// If the new default is refused, the old one goes back into the preview and the box before the
// error shows.
void TOptionsDialog::DeftabBoxExit() {
  if (!scope_) return;
  TCustomVizodiVidu& preview = FEditor->Control();
  const int32_t old = preview.GetTabDefault();
  try {
    preview.SetTabDefault(BoxNumber(EncodeText(DeftabBox->text())));
  } catch (const Exception& e) {
    preview.SetTabDefault(old);
    DeftabBox->setText(QString::number(old));
    ShowError(e.Message());
  }
}

// In filtered boxes, Tab, Escape and Return keep their usual path, and printable keys are typed.
// Of the other keys, margin boxes (1) take Backspace, Left, Right, Insert and Delete, and number
// boxes (2) take Backspace, End, Home, Left, Right and Delete. Any other key is swallowed: Home in
// a margin box does nothing.
bool TOptionsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int filter = watched->property(kFilterProperty).toInt();
    if (filter) {
      auto* key = static_cast<QKeyEvent*>(event);
      // The keys that move through the dialog or end it go their usual way, so no box traps the
      // keyboard.
      for (int k : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
        if (key->key() == k) return QDialog::eventFilter(watched, event);
      // Keys that type a character pass (the box checks the text); of the others only
      // editing and movement keys do.
      if (!key->text().isEmpty() && key->text()[0].isPrint()) return Typed(static_cast<QLineEdit*>(watched), event);
      static const int kMargin[] = {Qt::Key_Backspace, Qt::Key_Left, Qt::Key_Right, Qt::Key_Insert, Qt::Key_Delete};
      static const int kNumber[] = {Qt::Key_Backspace, Qt::Key_End, Qt::Key_Home, Qt::Key_Left, Qt::Key_Right,
                                    Qt::Key_Delete};
      bool passes = false;
      if (filter == 1)
        for (int k : kMargin) passes = passes || key->key() == k;
      else
        for (int k : kNumber) passes = passes || key->key() == k;
      if (!passes) return true;
      return Typed(static_cast<QLineEdit*>(watched), event);
    }
  }
  // The focus-out is still passed on after CommandKeysListBoxExit runs.
  if (watched == CommandKeysListBox && event->type() == QEvent::FocusOut)
    Guard([this] { CommandKeysListBoxExit(); });
  // The position is copied into the queued call, because the event is gone by the time it runs.
  if (watched == FEditor->viewport() && event->type() == QEvent::MouseButtonPress) {
    // After the editor has put its caret there.
    QMetaObject::invokeMethod(this, [this, p = static_cast<QMouseEvent*>(event)->position().toPoint()] {
      Guard([this, p] { EditorMouseDown(p); });
    }, Qt::QueuedConnection);
  }
  return QDialog::eventFilter(watched, event);
}
