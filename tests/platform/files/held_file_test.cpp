#include "platform/files/held_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A lock goes with its open file, so a second open in this process stands
// for another process.
TEST(HeldFile, AHeldFileIsBusyToOthersAndFreeOnceClosed) {
  TempDir dir;
  writeFile("plain", "bytes");
  Fd first, second;
  ASSERT_EQ(holdFile(AT_FDCWD, "plain", first), Hold::Taken);
  EXPECT_EQ(holdFile(AT_FDCWD, "plain", second), Hold::Busy);
  first = Fd();
  EXPECT_EQ(holdFile(AT_FDCWD, "plain", second), Hold::Taken);

  Fd other;
  EXPECT_EQ(holdFile(AT_FDCWD, "missing", other), Hold::Missing);
  fs::create_symlink("plain", "link");
  EXPECT_EQ(holdFile(AT_FDCWD, "link", other), Hold::NotRegular);
  fs::create_directory("folder");
  EXPECT_EQ(holdFile(AT_FDCWD, "folder", other), Hold::NotRegular);
}

// A temporary file still held by its writer stays; one its writer left
// behind goes. Renamed into place, it is still held.
TEST(HeldFile, OnlyTheTempFilesNobodyHoldsAreCleared) {
  TempDir dir;
  const uint8_t data[] = {1, 2, 3};
  std::string writing, left;
  Fd held = writeHeldTemp(AT_FDCWD, "name", data, 0644, writing);
  ASSERT_TRUE(held.ok());
  ASSERT_TRUE(writeHeldTemp(AT_FDCWD, "name", data, 0644, left).ok());
  removeUnheldTemps(AT_FDCWD, "name");
  EXPECT_TRUE(fs::exists(writing));
  EXPECT_FALSE(fs::exists(left));

  ASSERT_EQ(::rename(writing.c_str(), "name"), 0);
  EXPECT_TRUE(stillNamed(AT_FDCWD, "name", held.get()));
  Fd other;
  EXPECT_EQ(holdFile(AT_FDCWD, "name", other), Hold::Busy);
  EXPECT_EQ(readFile("name"), std::string("\x01\x02\x03"));
}

}  // namespace
