// The window as host of the shared editing components, which its menu items and buttons run
// (edit_window.cpp); the bracket hint watches the mouse.
#include <QAction>
#include <QApplication>

#include "editor/ui/vizodi_vidu_widget.h"
#include "editwin/ui/edit_window.h"
#include "editwin/window_caption.h"
#include "ide/ui/bracket_hint.h"
#include "ide/ui/edit_components.h"
#include "platform/ui/text_codec.h"

void TEditWindow::HostComponents() {
  components_ = std::make_unique<TEditComponents>(*this, *this);
  TEditComponents& e = *components_;
  BindEditingHandlers(e, *TextEditor);
  bracketHint_ = std::make_unique<TBracketHint>(e, this, [this] { return settings_.movbracks != 0; });
  bracketHint_->Attach(*TextEditor);
  connect(&e, &TEditComponents::HintPanelHideWanted, bracketHint_.get(), [this] { bracketHint_->Hide(); });
}

std::string TEditWindow::DocumentCaption() { return CaptionBeforeDash(EncodeText(windowTitle())); }

void TEditWindow::Beep() { QApplication::beep(); }

