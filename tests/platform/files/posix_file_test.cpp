#include "platform/files/posix_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "support/temp_dir.h"

namespace {

TEST(RenameNoReplace, GivesAFreeNameAndNeverTakesOneInUse) {
  TempDir dir;
  writeFile("new", "new bytes");
  writeFile("taken", "kept bytes");
  ASSERT_EQ(::symlink("nowhere", "dangling"), 0);

  // A name in use, even by a link that points nowhere, is left as it was.
  for (const char* used : {"taken", "dangling"}) {
    errno = 0;
    EXPECT_FALSE(renameNoReplace(AT_FDCWD, "new", used)) << used;
    EXPECT_EQ(errno, EEXIST) << used;
  }
  EXPECT_EQ(readFile("taken"), "kept bytes");
  EXPECT_TRUE(std::filesystem::is_symlink("dangling"));
  EXPECT_EQ(readFile("new"), "new bytes");

  EXPECT_TRUE(renameNoReplace(AT_FDCWD, "new", "free"));
  EXPECT_EQ(readFile("free"), "new bytes");
  EXPECT_FALSE(std::filesystem::exists("new"));
}

}  // namespace
