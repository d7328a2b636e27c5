/*
 * Maps a run's requests for status text, raising the window, message boxes and the perl-not-found
 * window onto the widgets and callbacks given at construction. Every message box is shown through
 * SHOWMODAL.
 */
#include "debugger/ui/run_window.h"

#include <QLabel>
#include <QMessageBox>
#include <QWidget>

#include "platform/ui/text_codec.h"

TRunWindow::TRunWindow(QWidget& window, QLabel& status, std::function<int(QDialog&)> showModal,
                       std::function<std::string()> perlNotFound)
    : window_(window), status_(status), showModal_(std::move(showModal)), perlNotFound_(std::move(perlNotFound)) {}

void TRunWindow::SetStatus(const std::string& text) {
  const QString t = DecodeText(text);
  // The label is set only when the text differs, so a repeated status leaves it alone.
  if (status_.text() != t) status_.setText(t);
}

void TRunWindow::BringToFront() {
  window_.raise();
  window_.activateWindow();
}

void TRunWindow::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, "Quillmate", DecodeText(text), QMessageBox::Ok, &window_);
  showModal_(box);
}
