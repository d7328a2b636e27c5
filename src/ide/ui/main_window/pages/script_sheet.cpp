/*
 * Keeps a script tab and its sheet in step: the caption and visibility are set through the tab
 * widget at the sheet's current index, looked up on each call, and the editor the sheet shows can
 * be exchanged.
 */
#include "ide/ui/main_window/pages/script_sheet.h"

#include "platform/ui/text_codec.h"

TScriptTabSheet::TScriptTabSheet(QTabWidget* pages, TScriptEditorWidget* editor)
    : pages_(pages), layout_(new QVBoxLayout(this)), editor_(editor) {
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->addWidget(editor_);
}

void TScriptTabSheet::SetCaption(const std::string& caption) {
  caption_ = caption;
  // The tab shows the name as it is: an "&" in a file name is no access key.
  pages_->setTabText(pages_->indexOf(this), DecodeText(caption).replace('&', QStringLiteral("&&")));
}

bool TScriptTabSheet::TabVisible() const { return pages_->isTabVisible(pages_->indexOf(this)); }

void TScriptTabSheet::SetTabVisible(bool visible) { pages_->setTabVisible(pages_->indexOf(this), visible); }

void TScriptTabSheet::PlaceEditor(IScriptEditor* editor) {
  auto* widget = dynamic_cast<TScriptEditorWidget*>(editor);
  // Anything that is not a TScriptEditorWidget, a null editor, or the editor already placed leaves
  // the sheet unchanged.
  if (!widget || widget == editor_) return;
  layout_->removeWidget(editor_);
  editor_ = widget;
  layout_->addWidget(editor_);
  editor_->show();
}
