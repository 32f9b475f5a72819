#include "platform/files/posix_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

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

// A file made new whole (a PDF put in its folder) leaves nothing behind
// however it is ended part-way, by SIGKILL too: the file whole or no file.
TEST(CreateFile, KilledAtAnyMomentItLeavesTheWholeFileOrNothing) {
  TempDir dir;
  const std::vector<uint8_t> data(8 << 20, 'x');
  for (int kill = 0; kill < 20; ++kill) {
    const std::string name = "made" + std::to_string(kill);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(createFile(AT_FDCWD, name.c_str(), data, 0644) ? 0 : 1);
    usleep(static_cast<useconds_t>(kill * 1000));
    ::kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      const std::string left = entry.path().filename();
      EXPECT_TRUE(left.starts_with("made")) << "kill " << kill << " left " << left;
      if (left == name) {
        EXPECT_EQ(std::filesystem::file_size(entry.path()), data.size()) << "kill " << kill;
      }
    }
  }
}

}  // namespace
