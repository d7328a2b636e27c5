#pragma once
// A script tab of the main window: the sheet (a page of PageControl1) and the editor control
// that sits on it, as the IDE core sees them.
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "editor/ui/vizodi_vidu_widget.h"
#include "ide/script_editor.h"

class TScriptEditorWidget : public TVizodiViduWidget, public IScriptEditor {
  Q_OBJECT
 public:
  using TVizodiViduWidget::TVizodiViduWidget;
};

class TScriptTabSheet : public QWidget, public ITabSheet {
  Q_OBJECT
 public:
  // A page of PAGES (added by the caller) holding EDITOR.
  TScriptTabSheet(QTabWidget* pages, TScriptEditorWidget* editor);

  std::string Caption() const override;
  void SetCaption(const std::string& caption) override;
  bool TabVisible() const override;
  void SetTabVisible(bool visible) override;
  IScriptEditor* Editor() const override { return editor_; }
  void PlaceEditor(IScriptEditor* editor) override;

  TScriptEditorWidget* EditorWidget() const { return editor_; }

 private:
  QTabWidget* pages_;
  QVBoxLayout* layout_;
  TScriptEditorWidget* editor_;
};
