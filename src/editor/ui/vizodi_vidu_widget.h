#pragma once
// The editor control on screen: a QAbstractScrollArea that hosts a TVizodiVidu. It turns Qt's
// events into the control's messages, measures with QFontMetrics, and keeps a back buffer
// (a QImage of the viewport's size) that the control's painting updates row by row; the
// viewport shows the buffer with the caret over it.
#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "editor/view/editor_window.h"
#include "editor/control/vizodi_vidu.h"
#include "editor/ui/qt_fonts.h"
#include "editor/ui/qt_render_surface.h"
#include "editor/ui/template_popup.h"

class QInputMethodEvent;

class TVizodiViduWidget : public QAbstractScrollArea, public TEditorWindow {
  Q_OBJECT

 public:
  explicit TVizodiViduWidget(QWidget* parent = nullptr);
  ~TVizodiViduWidget() override;

  TVizodiVidu& Control() { return *control_; }
  // Brings the back buffer up to date now (what a paint does before showing it).
  void PaintBackBuffer();
  const QImage& BackBuffer() const { return backBuffer_; }
  // The caret's rectangle in the viewport; empty while hidden.
  QRect CaretRect() const { return caret_; }
  // Where the caret is in the viewport, shown or not (its height is a line's).
  QRect CaretPlace() const;
  // Where a pop-up menu of MENUSIZE asked for at AT (viewport coordinates) opens, in screen
  // coordinates: at AT; for the context-menu key, when the screen has no room under the
  // caret's line, above that line, so that the menu never hides the text it acts on.
  QPoint MenuPlace(const QPoint& at, const QSize& menuSize) const;
  // The user glyphs (UserGlyphs): the images of LIST replace the control's own.
  void SetUserGlyphs(const QList<QImage>& list);
  const QList<QImage>& GetUserGlyphs() const { return glyphs_.User; }

  // TEditorWindow
  void Invalidate() override;
  bool Focused() const override;
  bool Visible() const override;
  bool Enabled() const override;
  void SetScrollInfo(TScrollBarKind bar, const TScrollInfo& info) override;
  bool ScrollBarShown(TScrollBarKind bar) const override;
  void ScrollStyleChanged() override;
  TFontMetrics& FontMetrics() override { return fonts_; }
  const TSysColorTable& SysColors() const override;
  void SetCaret(const TRect& rect) override;
  void MessageBeep() override;
  int32_t DoDragDrop(const std::string& text, int32_t allowed) override;
  void OpenTemplatePopup(TMacroKeywords& templates) override;
  // The template list this editor made (null when none).
  TTemplatePopup* TemplatePopup() const { return popup_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  // The context-menu key asks for the pop-up menu at the caret, in viewport coordinates as a
  // click does; input methods place their windows at the caret too.
  bool event(QEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  // Drops (widget_drag_drop.cpp): text, HTML and files dragged onto the control.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // Keyboard and mouse (widget_input.cpp): keys go to the control as virtual-key codes, then
  // their characters; mouse events as client points with their time stamps.
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void BarMoved(TScrollBarKind bar, int value);
  // While a button selects or drags beyond the text, the view keeps following the pointer.
  void FollowPointer();
  void ShowControlCursor();
  void PaintMarginDrag(QPainter& painter);

  std::unique_ptr<TVizodiVidu> control_;
  TQtFontCache fonts_;
  TGlyphImages glyphs_;
  QImage backBuffer_;
  QRect caret_;
  QRect keyMenuLine_;  // the caret's line (screen) while the context-menu key's request is out
  bool caretOn_ = true;
  QTimer caretTimer_;
  bool settingBars_ = false;
  TSysColorTable sysColors_{};  // the palette's colours, kept until it changes
  QTimer autoScroll_;           // repeats the last mouse move while the pointer is outside
  QPoint mousePos_;
  Qt::MouseButtons mouseButtons_;
  Qt::KeyboardModifiers mouseModifiers_;
  QPointer<TTemplatePopup> popup_;
};
