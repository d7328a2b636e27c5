// What the About window and the splash window show, as the user meets them: About from the
// Help menu of the main window, the splash before the main window's first show.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <utility>

#include "ide/ui/main_window/about_form.h"
#include "ide/ui/main_window/artwork.h"
#include "ide/ui/main_window/splash_form.h"
#include "layout_faults.h"
#include "ide_window_fixture.h"
#include "support/widget_input.h"

namespace {
class AboutAndSplash : public ::testing::Test, public IdeWindowFixture {};

void ExpectCentredOnTheScreen(const QWidget& w) {
  const QPoint screen = QGuiApplication::primaryScreen()->availableGeometry().center();
  const QPoint centre = w.frameGeometry().center();
  // An odd size leaves the centre half a pixel off.
  EXPECT_LE((centre - screen).manhattanLength(), 2)
      << "centre " << centre.x() << "," << centre.y() << ", screen " << screen.x() << "," << screen.y();
}

// The product picture, and under it the version, all of both to be seen.
void ExpectPictureOverVersion(QWidget& w, const char* pictureName, const char* versionName) {
  auto* picture = w.findChild<QLabel*>(pictureName);
  auto* version = w.findChild<QLabel*>(versionName);
  ASSERT_TRUE(picture && version);
  EXPECT_TRUE(picture->isVisible());
  EXPECT_TRUE(version->isVisible());
  EXPECT_FALSE(picture->pixmap().isNull());
  EXPECT_EQ(picture->pixmap().toImage(), ProductPicture().toImage());
  EXPECT_GE(picture->contentsRect().width(), picture->pixmap().width());
  EXPECT_GE(picture->contentsRect().height(), picture->pixmap().height());
  EXPECT_EQ(version->text(), "Version 2.0k");
  EXPECT_LE(picture->mapTo(&w, picture->rect().bottomLeft()).y(), version->mapTo(&w, QPoint()).y());
  EXPECT_EQ(layout_faults::Join(layout_faults::Find(&w)), "");
}

// Help | About shows the about window until Close or Escape; it is made for the command and
// gone when it closes.
TEST_F(AboutAndSplash, AboutShowsThePictureTheVersionAndClose) {
  WriteIni();
  Start();
  using TCloser = std::function<void(TAboutForm&, QPushButton&)>;
  const std::pair<const char*, TCloser> closers[] = {
      {"Close clicked", [](TAboutForm&, QPushButton& close) { ClickOn(&close); }},
      {"Escape", [](TAboutForm& about, QPushButton&) {
         KeyTo(about.focusWidget() ? about.focusWidget() : &about, Qt::Key_Escape);
       }},
  };
  for (const auto& [how, closeIt] : closers) {
    bool seen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&, closeIt = closeIt] {
      auto* about = qobject_cast<TAboutForm*>(QApplication::activeModalWidget());
      if (!about) return;
      watch.stop();
      seen = true;
      EXPECT_EQ(about->windowTitle(), "About Quillmate 2.0");
      ExpectPictureOverVersion(*about, "ProgramIcon", "Version");
      ExpectCentredOnTheScreen(*about);
      auto* close = about->findChild<QPushButton*>("OKButton");
      if (!close) {
        ADD_FAILURE() << "no Close button";
        about->reject();
        return;
      }
      EXPECT_EQ(close->text(), "Close");
      EXPECT_TRUE(close->isDefault());
      closeIt(*about, *close);
      if (about->isVisible()) {
        ADD_FAILURE() << how << " left the window open";
        about->reject();
      }
    });
    watch.start(5);
    Click("HelpAbout");
    EXPECT_TRUE(seen) << how;
    QApplication::processEvents();
    EXPECT_TRUE(form->findChildren<TAboutForm*>().isEmpty()) << how;
  }
}

// The splash has no border and stays on top, centred on the screen, with the picture over the
// version; the main window's first show takes it away.
TEST_F(AboutAndSplash, TheSplashShowsThePictureAndTheVersionUntilTheMainWindowShows) {
  WriteIni();
  QPointer<TSplashForm> splash = new TSplashForm;
  splash->show();
  QApplication::processEvents();
  EXPECT_TRUE(splash->isVisible());
  EXPECT_TRUE(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  ExpectCentredOnTheScreen(*splash);
  ExpectPictureOverVersion(*splash, "SplashPicture", "SplashVersion");

  form = std::make_unique<TIdeWindow>(Services(), splash.data());
  ASSERT_FALSE(splash.isNull());  // up while the main window is made
  EXPECT_TRUE(splash->isVisible());
  form->show();
  QApplication::processEvents();
  EXPECT_TRUE(splash.isNull());
}
// A message at start-up (an auto-replace list that cannot be read) is never hidden under the
// splash, which stays on top: the splash is gone when the message shows.
TEST_F(AboutAndSplash, AMessageAtStartUpIsNotHiddenUnderTheSplash) {
  WriteIni();
  dir.write("inst/autoreplace.txt", "not a list");
  QPointer<TSplashForm> splash = new TSplashForm;
  splash->show();
  QApplication::processEvents();
  // Answers as the scripted prompter does, noting whether the splash showed over the message.
  class TSplashWatch : public TScriptedPrompter {
   public:
    explicit TSplashWatch(QPointer<TSplashForm>& splash) : splash_(splash) {}
    TModalResult MessageBox(const TMessageBoxRequest& request) override {
      if (splash_ && splash_->isVisible()) covered.push_back(request.Text);
      return TScriptedPrompter::MessageBox(request);
    }
    std::vector<std::string> covered;

   private:
    QPointer<TSplashForm>& splash_;
  } watch(splash);
  watch.AnswerMessage(mrOk);
  TIdeWindowServices services = Services();
  services.prompter = &watch;
  form = std::make_unique<TIdeWindow>(std::move(services), splash.data());
  ASSERT_EQ(watch.Messages().size(), 1u);
  EXPECT_NE(watch.Messages()[0].Text.find("Cannot load the auto-replace list"), std::string::npos);
  EXPECT_TRUE(watch.covered.empty()) << watch.covered.front();
  form->show();
  QApplication::processEvents();
  EXPECT_TRUE(splash.isNull());
  form.reset();
}
}  // namespace
