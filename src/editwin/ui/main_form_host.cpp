// The window as host of the shared editing components, which its menu items and buttons run
// (main_form.cpp); the bracket hint watches the mouse.
#include <QAction>
#include <QApplication>

#include "editor/ui/vizodi_vidu_widget.h"
#include "editwin/ui/main_form.h"
#include "editwin/window_caption.h"
#include "ide/ui/bracket_hint.h"
#include "ide/ui/edit_components.h"
#include "platform/ui/text_codec.h"

void TMainForm::HostComponents() {
  components_ = std::make_unique<TEditComponents>(*this);
  TEditComponents& e = *components_;
  BindEditingHandlers(e, *RichEdit1);
  bracketHint_ = std::make_unique<TBracketHint>(e, this, [this] { return settings_.movbracks != 0; });
  bracketHint_->Attach(*RichEdit1);
}

std::string TMainForm::DocumentCaption() { return CaptionBeforeDash(EncodeText(windowTitle())); }

void TMainForm::Beep() { QApplication::beep(); }

void TMainForm::HideHintPanel() {
  if (bracketHint_) bracketHint_->Hide();
}
