/*
 * Reads the [Fields] entries of a profile file into a list in key order, skipping other sections,
 * and copies a field's Perl name to the clipboard on a double click; a missing file lists nothing.
 */
#include "cgi/ui/field_palette_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>

#include "platform/profile.h"
#include "support/temp_dir.h"

TEST(FieldPaletteWindow, ListsFieldsInKeyOrderAndCopiesPerlName) {
  TempDir dir;
  std::string ini = dir.file("quillmate2.ini");
  {
    TProfileFile f(ini);
    f.WriteString("Settings", "x", "1");
    f.WriteString("Fields", "1", "[$gone] ;");
    f.WriteString("Fields", "0", "[$email] ;the sender's address");
    f.WriteString("Fields", "10", "[$last] ;end");
  }
  TFieldPaletteWindow w;
  w.LoadFrom(ini);
  ASSERT_EQ(w.List()->count(), 3);
  EXPECT_EQ(w.List()->item(0)->text(), "[$email] ;the sender's address");
  EXPECT_EQ(w.List()->item(1)->text(), "[$gone] ;");
  EXPECT_EQ(w.List()->item(2)->text(), "[$last] ;end");
  emit w.List()->itemDoubleClicked(w.List()->item(0));
  // The copied name is the entry's reference without its brackets and comment.
  EXPECT_EQ(QApplication::clipboard()->text(), "$email");

  TFieldPaletteWindow empty;
  empty.LoadFrom(dir.file("missing.ini"));
  EXPECT_EQ(empty.List()->count(), 0);
}
