#pragma once
// A script tab of the main window: the sheet (a page of Pages) and the editor control
// that sits on it, as the IDE core sees them.
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "editor/ui/vizodi_vidu_widget.h"
#include "ide/state/script_editor.h"
#include "ide/ui/documents/vizodi_script_editor.h"

// The widget is the sheet's editor; the file and text commands are those every script tab uses.
class TScriptEditorWidget : public TVizodiViduWidget, public IScriptEditor {
  Q_OBJECT
 public:
  using TVizodiViduWidget::TVizodiViduWidget;

  void LoadFromFile(const std::string& path) override { Commands().LoadFromFile(path); }
  void SaveToFile(const std::string& path) override { Commands().SaveToFile(path); }
  std::string Text() const override { return Commands().Text(); }
  std::string HeldText() const override { return Commands().HeldText(); }
  int CaretLine() const override { return Commands().CaretLine(); }
  std::string UnixFileText() override { return Commands().UnixFileText(); }
  void TextSaved(const std::string& bytes) override { Commands().TextSaved(bytes); }
  void ClearAll() override { Commands().ClearAll(); }
  bool Modified() const override { return Commands().Modified(); }
  void SetModified(bool modified) override { Commands().SetModified(modified); }
  void MarkSaved() override { Commands().MarkSaved(); }
  void Focus() override { Commands().Focus(); }

 private:
  TVizodiScriptEditor Commands() const { return TVizodiScriptEditor(const_cast<TScriptEditorWidget*>(this)); }
};

class TScriptTabSheet : public QWidget, public ITabSheet {
  Q_OBJECT
 public:
  // A page of PAGES (added by the caller, then given its caption) holding EDITOR.
  TScriptTabSheet(QTabWidget* pages, TScriptEditorWidget* editor);

  std::string Caption() const override { return caption_; }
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
  std::string caption_;
};
