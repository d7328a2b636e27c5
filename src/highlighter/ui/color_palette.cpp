/*
 * Shows a colour grid drop-down and runs the colour dialog for it. Grid squares are (column 1..4,
 * row 1..5) of PaletteColors, 18 pixels each, drawn from the client origin. The extra square (0,
 * 0) sits beside the other-colour button. Hovering moves current_, and a release picks the square
 * under the mouse and reports it through OnColorChosen. The other-colour button runs ColorDialog,
 * or QtColorDialog when ColorDialog is empty. The 16 custom colours travel to the dialog and back
 * as "ColorX=..." texts. Closing goes through CloseUp. CloseUp and closeEvent both refuse while
 * dialogOpen_ is set, and closing_ makes OnClosed run at most once.
 */
#include "highlighter/ui/color_palette.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cstdio>

#include "platform/ui/text_codec.h"
#include "platform/ui/qt_color.h"

namespace {
constexpr int kCell = 18;
constexpr int kClientWidth = 4 * kCell;
constexpr int kOtherTop = 98;
constexpr int kOtherWidth = 50;
constexpr int kOtherHeight = 21;
// Worked value: 98 + 21 + 2 = 121 pixels high, with the 5 grid rows taking y 0..89 and the divider
// lines at 93 and 94.
constexpr int kClientHeight = kOtherTop + kOtherHeight + 2;  // 121

// Index 0 gives "ColorA=", index 15 gives "ColorP=", and the colour is written as eight upper-case
// hex digits.
std::string CustomColorText(int index, TColor color) {
  char text[32];
  std::snprintf(text, sizeof text, "Color%c=%08X", 'A' + index, static_cast<unsigned>(color));
  return text;
}

// The colour of a "ColorX=..." text; white when it holds no hexadecimal number.
TColor CustomColorValue(const std::string& text) {
  // Text without '=' is parsed whole. For example, "ColorC=0000FF00" gives 0x0000FF00, while
  // "ColorC=" or nine digits give white.
  const size_t eq = text.find('=');
  const std::string hex = eq == std::string::npos ? text : text.substr(eq + 1);
  if (hex.empty() || hex.size() > 8 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    return 0xFFFFFF;
  return static_cast<TColor>(std::stoul(hex, nullptr, 16));
}
}  // namespace

// Loads the texts into QColorDialog's application-wide custom colours and runs it modally. It
// reads all 16 back even on Cancel. COLOR changes only on OK.
TColorDialogRunner QtColorDialog(QWidget* parent) {
  return [parent](TColor& color, std::vector<std::string>& custom) {
    for (int i = 0; i < 16 && i < static_cast<int>(custom.size()); ++i)
      QColorDialog::setCustomColor(i, ColorToQColor(CustomColorValue(custom[static_cast<size_t>(i)])));
    QColorDialog dialog(ColorToQColor(color), parent);
    const bool ok = dialog.exec() == QDialog::Accepted;
    for (int i = 0; i < 16 && i < static_cast<int>(custom.size()); ++i)
      custom[static_cast<size_t>(i)] = CustomColorText(i, QColorToColor(QColorDialog::customColor(i)));
    if (ok) color = QColorToColor(dialog.selectedColor());
    return ok;
  };
}

TTSM_DFSColorButtonPalette::TTSM_DFSColorButtonPalette(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), otherColor_(clBtnFace) {
  // Closing deletes the palette, so a QPointer held elsewhere becomes null.
  setAttribute(Qt::WA_DeleteOnClose);
  // Lets mouseMoveEvent see moves with no button pressed, for the hover highlight.
  setMouseTracking(true);
  setFixedSize(kClientWidth, kClientHeight);
  PaletteColors.Assign(DefaultPaletteColors());
  // The 16 custom colours start white until the owner assigns its own.
  for (int i = 1; i <= 16; ++i) CustomColors.SetSingleColor(i, 0xFFFFFF);
  other_ = new QPushButton(this);
  other_->setGeometry(0, kOtherTop, kOtherWidth, kOtherHeight);
  other_->setFocusPolicy(Qt::NoFocus);
  connect(other_, &QPushButton::clicked, this, &TTSM_DFSColorButtonPalette::OtherClick);
  // Watches every application event so a press in another window can close the palette. The
  // destructor removes the filter.
  qApp->installEventFilter(this);
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) CloseUp();
  });
}

TTSM_DFSColorButtonPalette::~TTSM_DFSColorButtonPalette() { qApp->removeEventFilter(this); }

void TTSM_DFSColorButtonPalette::SetOtherCaption(const std::string& caption) { other_->setText(DecodeText(caption)); }

// Grid matching ignores bits above the low 24 and takes the first match scanning column by column.
// With no match, current_ stays (-1, -1) and the extra square takes the colour. A match leaves
// otherColor_ unchanged.
void TTSM_DFSColorButtonPalette::SetStartColor(TColor color) {
  current_ = {-1, -1};
  for (int x = 1; x <= 4; ++x)
    for (int y = 1; y <= 5; ++y)
      if ((PaletteColors.Colors(x, y) & 0xFFFFFF) == (color & 0xFFFFFF)) {
        current_ = {x, y};
        return;
      }
  otherColor_ = color;
}

QRect TTSM_DFSColorButtonPalette::SquareRect(QPoint square) const {
  if (square == QPoint(0, 0)) return {kClientWidth - 19, kOtherTop + (kOtherHeight - 16) / 2 - 1, kCell, kCell};
  return {kCell * square.x() - kCell, kCell * square.y() - kCell, kCell, kCell};
}

// Worked example: (40, 30) gives column 40/18+1 = 3 and row 30/18+1 = 2. (80, 10) gives column 5,
// so it falls to the extra-square test, fails it and gives (-1, -1).
QPoint TTSM_DFSColorButtonPalette::SquareAt(QPoint p) const {
  const int x = p.x() / kCell + 1, y = p.y() / kCell + 1;
  if (p.x() >= 0 && p.y() >= 0 && x <= 4 && y <= 5) return {x, y};
  if (p.x() >= kClientWidth - 19 && p.x() <= kClientWidth - 1 && p.y() >= 96 && p.y() <= 113) return {0, 0};
  return {-1, -1};
}

void TTSM_DFSColorButtonPalette::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& pal = palette();
  painter.fillRect(rect(), pal.window());
  // The current square gets a three-line sunken frame, every other square a two-line frame. Either
  // way the colour fills the rectangle inset by 3.
  auto drawSquare = [&](QPoint square, TColor color) {
    QRect r = SquareRect(square).adjusted(1, 1, -1, -1);
    if (square == current_) {
      for (const QColor& c : {pal.color(QPalette::Shadow), pal.color(QPalette::Light), pal.color(QPalette::Shadow)}) {
        painter.setPen(c);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
      }
    } else {
      painter.setPen(pal.color(QPalette::Dark));
      painter.drawRect(r.adjusted(0, 0, -1, -1));
      r.adjust(1, 1, -1, -1);
      painter.setPen(pal.color(QPalette::Shadow));
      painter.drawRect(r.adjusted(0, 0, -1, -1));
      r.adjust(1, 1, -1, -1);
      r.adjust(0, 0, 0, 0);
    }
    painter.fillRect(SquareRect(square).adjusted(3, 3, -3, -3), ColorToQColor(color));
  };
  for (int x = 1; x <= 4; ++x)
    for (int y = 1; y <= 5; ++y) drawSquare({x, y}, PaletteColors.Colors(x, y));
  drawSquare({0, 0}, otherColor_);
  painter.setPen(pal.color(QPalette::Dark));
  painter.drawLine(0, 93, width(), 93);
  painter.setPen(pal.color(QPalette::Light));
  painter.drawLine(0, 94, width(), 94);
}

void TTSM_DFSColorButtonPalette::mouseMoveEvent(QMouseEvent* event) {
  const QPoint square = SquareAt(event->position().toPoint());
  // Repaints only when the pointer crosses into another square, and hovering replaces the start
  // square as current.
  if (square != current_) {
    current_ = square;
    update();
  }
}

void TTSM_DFSColorButtonPalette::mouseReleaseEvent(QMouseEvent* event) { Choose(SquareAt(event->position().toPoint())); }

void TTSM_DFSColorButtonPalette::Choose(QPoint square) {
  // A release outside every square (x -1) picks nothing but still closes.
  if (square.x() >= 0) {
    const TColor color = square == QPoint(0, 0) ? otherColor_ : PaletteColors.Colors(square.x(), square.y());
    if (OnColorChosen) OnColorChosen(color);
  }
  CloseUp();
}

void TTSM_DFSColorButtonPalette::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    CloseUp();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TTSM_DFSColorButtonPalette::changeEvent(QEvent* event) {
  // Skipped while the colour dialog is open, because that dialog takes activation from the
  // palette.
  if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && !dialogOpen_) {
    // Deactivation closes the palette once the new active window is known.
    QMetaObject::invokeMethod(this, [this] { if (!isActiveWindow() && QApplication::activeWindow()) CloseUp(); },
                              Qt::QueuedConnection);
  }
  QWidget::changeEvent(event);
}

bool TTSM_DFSColorButtonPalette::eventFilter(QObject* watched, QEvent* event) {
  // The event is passed on, not consumed, so the click outside still reaches its target after the
  // palette closes.
  if (event->type() == QEvent::MouseButtonPress && !dialogOpen_ && isVisible()) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() != this) CloseUp();
  }
  return QWidget::eventFilter(watched, event);
}

void TTSM_DFSColorButtonPalette::closeEvent(QCloseEvent* event) {
  if (dialogOpen_) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
  // Guards OnClosed against a second close.
  if (!closing_) {
    closing_ = true;
    if (OnClosed) OnClosed();
  }
}

void TTSM_DFSColorButtonPalette::CloseUp() {
  if (dialogOpen_ || closing_) return;
  close();
}

void TTSM_DFSColorButtonPalette::OtherClick() {
  std::vector<std::string> custom;
  // Custom index i maps to cell (i%8+1, i/8+1). For example, i = 9 is (2, 2).
  for (int i = 0; i < 16; ++i) custom.push_back(CustomColorText(i, CustomColors.Colors(i % 8 + 1, i / 8 + 1)));
  TColor color = otherColor_;
  bool ok = false;
  dialogOpen_ = true;
  try {
    // dialogOpen_ is cleared on an exception too before rethrowing, or the palette could never
    // close again.
    ok = ColorDialog ? ColorDialog(color, custom) : QtColorDialog(this)(color, custom);
  } catch (...) {
    dialogOpen_ = false;
    throw;
  }
  dialogOpen_ = false;
  // The custom colours are kept whatever the answer: the user may have set them and cancelled.
  for (int i = 0; i < 16 && i < static_cast<int>(custom.size()); ++i)
    CustomColors.SetColors(i % 8 + 1, i / 8 + 1, CustomColorValue(custom[static_cast<size_t>(i)]));
  if (!ok) return;
  otherColor_ = color;
  if (OnColorChosen) OnColorChosen(color);
  CloseUp();
}
