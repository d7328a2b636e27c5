#include "ide/ui/documents/vizodi_script_editor.h"

#include "editor/control/lines_adapter.h"
#include "editor/control/script_lines.h"
#include "editor/ui/vizodi_vidu_widget.h"

void TVizodiScriptEditor::LoadFromFile(const std::string& path) { widget_->Control().LoadFromFile(path); }

void TVizodiScriptEditor::SaveToFile(const std::string& path) { widget_->Control().SaveToFile(path); }

std::string TVizodiScriptEditor::Text() const { return widget_->Control().Lines().GetTextStr(); }

// One CR per line end, as the control holds them.
std::string TVizodiScriptEditor::HeldText() const { return widget_->Control().Text(); }

int TVizodiScriptEditor::CaretLine() const { return CaretScriptLine(widget_->Control()); }

std::string TVizodiScriptEditor::UnixFileText() { return widget_->Control().FileText(TVizodiVidu::efUNIX); }

void TVizodiScriptEditor::TextSaved(const std::string& bytes) { widget_->Control().TextSaved(bytes); }

void TVizodiScriptEditor::ClearAll() {
  TVizodiVidu& c = widget_->Control();
  for (int32_t i = 0; i < 10; ++i) c.ClearBookmark(i);
  c.ClearLineTracks();
  c.ClearCustomMarks();
  c.Clear();  // also empties the undo log
  // One row is left; it must not keep a glyph or colour of the text that was there.
  c.SetLineGlyph(1, 0);
  c.SetLineColor(1, -1);
  c.SetLineTextColor(1, -1);
}

bool TVizodiScriptEditor::Modified() const { return widget_->Control().GetModified(); }

void TVizodiScriptEditor::SetModified(bool modified) { widget_->Control().SetModified(modified); }

void TVizodiScriptEditor::MarkSaved() { widget_->Control().MarkSaved(); }

void TVizodiScriptEditor::Focus() {
  if (widget_->isVisible() && widget_->isEnabled()) widget_->setFocus();
}
