#pragma once
// The bracket hint on mouse rest: resting the mouse on a "{" or "}" marks it and its partner
// (the editing components' MatchBracket in hover mode); when the partner is off screen, a
// pale yellow panel names its line and Ctrl+[ jumps there. quilledit hosts it; the IDE's
// hover hint can share it.
//
// The mouse is at rest when it stays within 10 pixels of the point remembered at the last
// bigger move: the next small move, or the rest timer, looks at the bracket there. Nothing
// waits: the panel shows at once and a timer notices the rest.
#include <QLabel>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>

class TEditComponents;
class TVizodiViduWidget;

class TBracketHint : public QObject {
  Q_OBJECT

 public:
  // COMPONENTS give the matcher and keep the marks and the jump target Ctrl+[ uses. The panel is a child of PANELPARENT. ENABLED answers the
  // setting `movbracks`.
  TBracketHint(TEditComponents& components, QWidget* panelParent, std::function<bool()> enabled,
               QObject* parent = nullptr);
  ~TBracketHint() override;

  // Watches EDITOR's mouse moves.
  void Attach(TVizodiViduWidget& editor);
  // The mouse moved to POINT of EDITOR's viewport.
  void MouseMove(TVizodiViduWidget& editor, QPoint point);
  // Hides the panel and forgets the jump target.
  void Hide();

  QLabel& HintPanel() { return *panel_; }
  // The hover mark on the bracket under the mouse (0: none).
  int32_t HoverMark() const;
  // How long the mouse must rest before the hint looks (milliseconds).
  QTimer& RestTimer() { return rest_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Look(TVizodiViduWidget& editor, QPoint point);
  void ShowPanel(TVizodiViduWidget& editor, QPoint point, int32_t line);

  TEditComponents& components_;
  std::function<bool()> enabled_;
  QPointer<QLabel> panel_;
  QPoint last_{-1000, -1000};
  QTimer rest_;
  QPointer<TVizodiViduWidget> restEditor_;
};
