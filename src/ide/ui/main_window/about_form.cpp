/*
 * Builds the About dialog from the drawn product picture, a version line and a default Close
 * button. Each time the dialog shows, it is recentred on the primary screen's available area.
 */
#include "ide/ui/main_window/about_form.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "ide/ui/main_window/artwork.h"

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutForm");
  setWindowTitle("About Quillmate 2.0");
  auto* layout = new QVBoxLayout(this);
  auto* picture = new QLabel(this);
  picture->setObjectName("ProgramIcon");
  picture->setPixmap(ProductPicture());
  picture->setAlignment(Qt::AlignCenter);
  auto* version = new QLabel("Version 2.0k", this);
  version->setObjectName("Version");
  version->setAlignment(Qt::AlignCenter);
  auto* close = new QPushButton("Close", this);
  close->setObjectName("OKButton");
  close->setDefault(true);
  // Close rejects; the box has no result to report.
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(picture);
  layout->addWidget(version);
  layout->addWidget(close, 0, Qt::AlignCenter);
}

void TAboutForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on the screen, not over the main window; its size is known once it shows.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}
