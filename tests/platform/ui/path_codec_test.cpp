// Paths meet Qt as the bytes they are on disk, whatever the text encoding.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "platform/ui/text_codec.h"
#include "support/temp_dir.h"

namespace {

TEST(PathCodec, ANameOnDiskIsFoundAndListedAsItsBytes) {
  TempDir dir;
  // The name's bytes as the file system keeps them (UTF-8 here).
  const std::string name = "\xC3\xA9t\xC3\xA9 x.txt";
  const std::string path = dir.write(name, "x");
  EXPECT_TRUE(QFile::exists(DecodePath(path)));
  EXPECT_EQ(QFileInfo(DecodePath(path)).size(), 1);
  const QStringList listed = QDir(DecodePath(dir.path().string())).entryList(QDir::Files);
  ASSERT_EQ(listed.size(), 1);
  EXPECT_EQ(EncodePath(listed.first()), name);
  EXPECT_EQ(EncodePath(DecodePath(path)), path);
}

}  // namespace
