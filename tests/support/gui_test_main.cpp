// Test main for widget tests: a QApplication on Qt's offscreen platform, no display needed.
// Text is drawn with the fonts the tests ship (tests/fonts), not whatever the machine has, so
// glyphs, their antialiasing and the metrics they give are the same on every machine.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

// fontconfig keeps a few bytes of a configuration that names its font folder relative to itself
// until the process ends; that is the library's, not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("FONTCONFIG_FILE", QM_SOURCE_DIR "/tests/fonts/fonts.conf", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
