#pragma once
// The screen check: an editor widget shows what its control holds. The pixels its window
// holds where the editor's view is (as the last paints left them: no paint is forced) equal
// the whole paint of a fresh control of the same size given the same text, highlighter,
// settings, font, marks, caret, selection and scroll position. A stale row, a row coloured
// from stale codes or a line left where it was all make the two differ.
#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "editor/control/messages.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "highlighter/vizodi_vidu_parser.h"

namespace screen_check {
// Copies of the shown controls' highlighters, made once: a fresh control attached to the shown
// one's would re-apply their settings to every editor that shares them, and so repaint the
// shown one. The tables never change; the settings are copied again for each paint.
class THighlighterCopies {
 public:
  TVizodiViduParser* CopyOf(TCustomVizodiViduParser* shown) {
    auto* source = dynamic_cast<TVizodiViduParser*>(shown);
    if (!source) return nullptr;
    std::unique_ptr<TVizodiViduParser>& copy = copies_[source];
    if (!copy) {
      copy = std::make_unique<TVizodiViduParser>();
      copy->Assign(*source);
      copy->OnCustomParse = source->OnCustomParse;
    }
    static_cast<TSettingsValues&>(copy->Settings()) = source->Settings();
    return copy.get();
  }

 private:
  std::map<const TVizodiViduParser*, std::unique_ptr<TVizodiViduParser>> copies_;
};

// Gives FRESHWIDGET what SHOWN shows: its highlighters (as COPIES), settings, font, frame
// colours, text, marks, selection and view.
inline void CopyEditor(TVizodiViduWidget& shown, TVizodiViduWidget& freshWidget, THighlighterCopies& copies) {
  TVizodiVidu& from = shown.Control();
  TVizodiVidu& c = freshWidget.Control();
  freshWidget.SetUserGlyphs(shown.GetUserGlyphs());
  freshWidget.setEnabled(shown.isEnabled());
  for (int32_t slot = 1; slot <= 6; ++slot)
    if (TVizodiViduParser* copy = copies.CopyOf(from.GetParser(slot))) c.InstallNewParser(slot, copy);
  c.SetActiveParser(from.GetActiveParser());
  if (!from.GetCurrentParser()) {
    static_cast<TSettingsValues&>(c.OwnSettings()) = from.OwnSettings();
    c.ApplySettings();
  }
  c.SetFont(from.GetFont());
  c.SetLHExtra(from.GetLHExtra());
  c.SetShowFocusLine(from.GetShowFocusLine());
  // Focus only decides whether the selection is hidden (the caret is not in the buffer).
  c.SetHideSelection(from.GetHideSelection() && !shown.hasFocus());
  c.SetReadOnlyFgColor(from.GetReadOnlyFgColor());
  c.SetReadOnlyBgColor(from.GetReadOnlyBgColor());
  c.SetReadOnlyFgApply(from.GetReadOnlyFgApply());
  c.SetReadOnlyBgApply(from.GetReadOnlyBgApply());
  c.SetReadOnlyClrChange(from.GetReadOnlyClrChange());
  c.SetDisabledFgColor(from.GetDisabledFgColor());
  c.SetDisabledBgColor(from.GetDisabledBgColor());
  c.SetDisabledFgApply(from.GetDisabledFgApply());
  c.SetDisabledBgApply(from.GetDisabledBgApply());
  c.SetDisabledClrChange(from.GetDisabledClrChange());
  c.SetReadOnly(from.GetReadOnly());
  c.OnDrawMark = from.OnDrawMark;
  c.OnDrawLine = from.OnDrawLine;
  c.LoadText(from.Text());
  // The rows in view carry their glyphs, colours and bookmarks over (rows are 1-based).
  const int32_t top = from.TopRow();
  const int32_t rows = from.RowCount();
  for (int32_t row = top + 1; row <= std::min(rows, top + from.VisibleRows() + 1); ++row) {
    if (uint16_t glyphs = from.GetLineGlyph(row)) c.SetLineGlyph(row, glyphs);
    if (int32_t color = from.GetLineColor(row); color != -1) c.SetLineColor(row, color);
    if (int32_t color = from.GetLineTextColor(row); color != -1) c.SetLineTextColor(row, color);
  }
  for (int32_t i = 0; i < 10; ++i) {
    int32_t line = 0, column = 0;
    if (from.IsBookmarkSet(i, line, column)) c.SetBookmark(i, line, column);
  }
  for (int32_t mark = from.GetFirstMark(); mark != 0;) {
    const int32_t start = from.GetMarkStartPos(mark);
    c.AddMark(start, from.GetMarkEndPos(mark) - start, from.GetMarkUserData(mark));
    if (!from.NextMark(mark)) break;
  }
  TChRange selection = from.Selection();
  c.SetSelectionRange(selection, true);
  c.NewScrollPos(c.LeftColumn(), top, false, false);
  c.NewScrollPos(from.LeftColumn(), c.TopRow(), false, false);
}

// The whole paint of a fresh control like SHOWN's, on COPIES of its highlighters.
inline QImage FreshPaint(TVizodiViduWidget& shown, THighlighterCopies& copies) {
  TVizodiViduWidget freshWidget;
  // Shown so that its viewport takes its size, but never on a screen: it takes no focus and
  // the active window stays as it is.
  freshWidget.setAttribute(Qt::WA_DontShowOnScreen);
  freshWidget.Control().SetScrollBars(shown.Control().GetScrollBars());
  freshWidget.resize(shown.size());
  freshWidget.show();
  CopyEditor(shown, freshWidget, copies);
  freshWidget.PaintBackBuffer();
  return freshWidget.BackBuffer().copy();
}
}  // namespace screen_check

namespace screen_check {
// What the window holds where SHOWN's viewport is: the pixels last put on the screen.
inline QImage OnScreen(TVizodiViduWidget& shown) {
  QWidget* top = shown.window();
  const QPoint at = shown.viewport()->mapTo(top, QPoint(0, 0));
  const QSize size = shown.viewport()->size();
  return top->screen()->grabWindow(top->winId(), at.x(), at.y(), size.width(), size.height()).toImage();
}

// The parts of SHOWN's viewport that say nothing of its paint: the caret (blinking over it)
// and the panels of the window that lie over it (a function prompt, a hint).
inline QRegion NotCompared(TVizodiViduWidget& shown) {
  QRegion region(shown.CaretRect());
  QWidget* view = shown.viewport();
  QWidget* top = shown.window();
  const QRect viewRect(view->mapTo(top, QPoint(0, 0)), view->size());
  for (QWidget* w : top->findChildren<QWidget*>()) {
    if (!w->isVisible() || w == view || w->isAncestorOf(view) || shown.isAncestorOf(w) || w->isWindow()) continue;
    const QRect rect(w->mapTo(top, QPoint(0, 0)), w->size());
    if (rect.intersects(viewRect)) region += rect.translated(-viewRect.topLeft());
  }
  return region;
}

// Where SCREEN and FRESH first differ outside SKIPPED; empty when nowhere.
inline std::string FirstDifference(const QImage& screen, const QImage& fresh, const QRegion& skipped, int rowHeight) {
  if (screen.size() != fresh.size())
    return "the screen is " + std::to_string(screen.width()) + "x" + std::to_string(screen.height()) +
           " pixels, a fresh paint " + std::to_string(fresh.width()) + "x" + std::to_string(fresh.height());
  const size_t rowBytes = static_cast<size_t>(screen.width()) * 4;
  for (int y = 0; y < screen.height(); ++y) {
    if (std::memcmp(screen.constScanLine(y), fresh.constScanLine(y), rowBytes) == 0) continue;
    for (int x = 0; x < screen.width(); ++x)
      if (screen.pixel(x, y) != fresh.pixel(x, y) && !skipped.contains(QPoint(x, y)))
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") of screen row " +
               std::to_string(y / rowHeight) + " differs from a fresh paint";
  }
  return {};
}
}  // namespace screen_check

// Empty when SHOWN's screen is what a fresh control paints; else where the two differ, with
// both images saved as screen-check/NAME-shown.png and -fresh.png under the test's folder.
// COPIES keeps the highlighter copies for the next checks of the same window.
inline std::string ScreenDiffers(TVizodiViduWidget& shown, const std::string& name,
                                 screen_check::THighlighterCopies& copies) {
  QImage screen, fresh;
  std::string where;
  // A pane that a running script writes to may change while the paint it asked for is still
  // on its way: a difference counts once it stays while the events are processed again. A
  // stale screen stays: nothing paints it.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (attempt > 0) {
      QEventLoop wait;
      QTimer::singleShot(20, &wait, &QEventLoop::quit);
      wait.exec();
    }
    // The paints asked for so far reach the screen, as they would before the user looks.
    QApplication::processEvents();
    screen = screen_check::OnScreen(shown).convertToFormat(QImage::Format_RGB32);
    fresh = screen_check::FreshPaint(shown, copies).convertToFormat(QImage::Format_RGB32);
    where = screen_check::FirstDifference(screen, fresh, screen_check::NotCompared(shown),
                                          std::max(shown.Control().GetLineHeight(), 1));
    if (where.empty()) return {};
  }
  std::filesystem::create_directories("screen-check");
  const std::string base = std::filesystem::absolute("screen-check/" + name).string();
  screen.save(QString::fromStdString(base + "-shown.png"));
  fresh.save(QString::fromStdString(base + "-fresh.png"));
  return where + " (images: " + base + "-shown.png, " + base + "-fresh.png)";
}

inline std::string ScreenDiffers(TVizodiViduWidget& shown, const std::string& name) {
  screen_check::THighlighterCopies copies;
  return ScreenDiffers(shown, name, copies);
}
