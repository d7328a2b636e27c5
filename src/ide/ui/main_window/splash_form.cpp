/*
 * Builds the borderless, always-on-top splash window: a raised panel holding the product picture
 * above a version label, sized to fit and centred on the primary screen's free area.
 */
#include "ide/ui/main_window/splash_form.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "ide/ui/main_window/artwork.h"

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("SplashForm");
  auto* layout = new QVBoxLayout(this);
  // With zero margins the panel's raised frame forms the window's edge.
  layout->setContentsMargins(0, 0, 0, 0);
  auto* panel = new QFrame(this);
  panel->setObjectName("SplashPanel");
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  auto* inner = new QVBoxLayout(panel);
  auto* picture = new QLabel(panel);
  picture->setObjectName("SplashPicture");
  picture->setPixmap(ProductPicture());
  picture->setAlignment(Qt::AlignCenter);
  auto* version = new QLabel("Version 2.0k", panel);
  version->setObjectName("SplashVersion");
  version->setAlignment(Qt::AlignCenter);
  inner->addWidget(picture);
  inner->addWidget(version);
  layout->addWidget(panel);
  // The size has to be settled before centring, because the move below uses rect().
  adjustSize();
  // With no primary screen the window stays where Qt places it.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}
