#pragma once
// The pop-up list of code templates: description and bold name per row, opened at the caret
// by the activation key, searched by typing, chosen with Return or a double click.
#include <QListWidget>
#include <QPointer>

#include "editor/settings/code_templates.h"

class TVizodiViduWidget;

class TTemplatePopup : public QListWidget, public TTemplatePopupList {
  Q_OBJECT

 public:
  explicit TTemplatePopup(TVizodiViduWidget* editor);

  // Fills the list from TEMPLATES and shows it at the caret of EDITOR, which it moves into.
  void Open(TVizodiViduWidget* editor, TMacroKeywords& templates);
  // Inserts the selected template into the editor and gives the editor back the focus.
  void Choose();
  TVizodiViduWidget* Editor() const { return editor_; }

  // TTemplatePopupList
  bool Visible() const override { return isVisible(); }
  void Exit() override;

  // The pixel widths of the widest description and name, and the row height.
  int DescriptionWidth() const;
  int NameLeft() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QPointer<TVizodiViduWidget> editor_;
  std::vector<std::string> items_;
};
