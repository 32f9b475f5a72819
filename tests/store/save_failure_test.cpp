// A save that cannot be made writes nothing: the existing file keeps its
// bytes and no temp file stays, whether the disk is full, the folder is
// read-only, or the file is one the writer must not extend.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "model/append_result_record.h"
#include "model/results_file_format.h"
#include "platform/files/system_error_text.h"
#include "store/saved_files.h"
#include "store/saver_process.h"
#include "store/tmpfs_mount.h"
#include "support/temp_dir.h"
#include "tools/saver_result.h"

namespace {

namespace fs = std::filesystem;

class SaveFailureTest : public ::testing::Test {
 protected:
  void TearDown() override { fs::current_path(dir.path()); }

  // Mounts a tmpfs at disk/ and makes it the current folder, or says why not.
  std::optional<std::string> mountDisk(const std::string& options) {
    disk.emplace(dir.path() / "disk", options);
    if (!disk->mounted()) return disk->error() + " (needs root with CAP_SYS_ADMIN)";
    fs::current_path(dir.path() / "disk");
    return std::nullopt;
  }

  // The save of a new result fails and leaves the folder as it was; cause,
  // when given, is what the system refused, as the failed save's box says it.
  void expectRefusedSave(const std::vector<std::string>& othersBefore,
                         const char* cause = nullptr) {
    const bool existed = fs::exists(kResultsFileName);
    const std::string before = existed ? readFile(kResultsFileName) : "";
    setSaverResult("New", 1);
    SaveFailure why;
    EXPECT_FALSE(appendResultRecord({}, &why));
    if (cause) {
      EXPECT_EQ(why, SaveFailure::Other);
      EXPECT_EQ(systemErrorText(errno), cause);
    }
    EXPECT_EQ(fs::exists(kResultsFileName), existed);
    if (existed) {
      EXPECT_TRUE(readFile(kResultsFileName) == before) << "the file changed";
    }
    EXPECT_EQ(otherEntries("."), othersBefore);
  }

  TempDir dir;
  std::optional<TmpfsMount> disk;
};

struct FullDiskCase {
  const char* name;
  const char* options;
  long oldRecords;
  bool fillTheRest;  // a filler file takes every block left
};

void PrintTo(const FullDiskCase& c, std::ostream* os) {
  *os << c.name;
}

class FullDiskTest : public SaveFailureTest, public ::testing::WithParamInterface<FullDiskCase> {};

TEST_P(FullDiskTest, SaveFailsAndLeavesTheFileAndNoTemp) {
  const FullDiskCase& c = GetParam();
  if (auto why = mountDisk(c.options)) GTEST_SKIP() << *why;
  writeFile(kResultsFileName, savedFile("Old", c.oldRecords));
  ASSERT_TRUE(readFile(kResultsFileName) == savedFile("Old", c.oldRecords))
      << "the disk is too small";
  std::vector<std::string> others;
  if (c.fillTheRest) {
    writeFile("filler", std::string(1 << 20, 'x'));
    others.push_back("filler");
  }
  expectRefusedSave(others, "нет места на диске");
}

INSTANTIATE_TEST_SUITE_P(Cases, FullDiskTest,
                         ::testing::Values(
                             // The new file, a copy of the old one and the record, does not fit
                             // beside the old one: the write runs out part-way.
                             FullDiskCase{"CopyDoesNotFit", "size=64k", 2200, false},
                             // Not a block left: the first write fails.
                             FullDiskCase{"NoBlockLeft", "size=64k", 3, true},
                             // Not an inode left: the temp file cannot be made at all.
                             FullDiskCase{"NoInodeLeft", "size=64k,nr_inodes=2", 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The folder is read-only: by its mode for an ordinary user, by a read-only
// mount for root, whom modes do not stop.
class ReadOnlyFolderTest : public SaveFailureTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReadOnlyFolderTest, SaveFailsAndWritesNothing) {
  const bool withFile = GetParam();
  if (geteuid() == 0) {
    if (auto why = mountDisk("size=64k")) GTEST_SKIP() << *why;
    if (withFile) writeFile(kResultsFileName, savedFile("Old", 3));
    if (!disk->remountReadOnly()) GTEST_SKIP() << "remounting the tmpfs read-only failed";
  } else {
    fs::create_directory("locked");
    fs::current_path("locked");
    if (withFile) writeFile(kResultsFileName, savedFile("Old", 3));
    fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
  }
  expectRefusedSave({}, geteuid() == 0 ? "файловая система только для чтения" : "нет прав доступа");
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyFolderTest, ::testing::Values(true, false),
                         [](const auto& info) {
                           return std::string(info.param ? "FileThere" : "NoFileYet");
                         });

std::string withCount(std::string file, unsigned count) {
  file[file.size() - 2] = static_cast<char>(count & 0xFF);
  file[file.size() - 1] = static_cast<char>(count >> 8);
  return file;
}

std::string header() {
  std::vector<uint8_t> h = resultsFileHeader();
  return {h.begin(), h.end()};
}

struct RefusedFileCase {
  const char* name;
  std::string file;
};

void PrintTo(const RefusedFileCase& c, std::ostream* os) {
  *os << c.name;
}

class RefusedFileTest : public SaveFailureTest,
                        public ::testing::WithParamInterface<RefusedFileCase> {};

TEST_P(RefusedFileTest, SaveFailsAndLeavesTheFile) {
  writeFile(kResultsFileName, GetParam().file);
  expectRefusedSave({});
}

const std::string kThree = savedFile("Old", 3);

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFileTest,
    ::testing::Values(RefusedFileCase{"CountOneMore", withCount(kThree, 4)},
                      RefusedFileCase{"CountOneLess", withCount(kThree, 2)},
                      RefusedFileCase{"CountZero", withCount(kThree, 0)},
                      RefusedFileCase{"LastRecordCutShort", kThree.substr(0, kThree.size() - 3) +
                                                                kThree.substr(kThree.size() - 2)},
                      RefusedFileCase{"NameWithoutItsEnd", withCount(header() + "Old 1" + "xx", 1)},
                      RefusedFileCase{"ShorterThanAHeader", kThree.substr(0, 40)},
                      RefusedFileCase{"Empty", ""},
                      // The count cannot say one more.
                      RefusedFileCase{"AlreadyFull", savedFile("Old", kMaxRecordCount)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFailureTest, TheLastRecordTheCountCanSayIsSaved) {
  const std::string old = savedFile("Old", kMaxRecordCount - 1);
  writeFile(kResultsFileName, old);
  setSaverResult("New", 1);
  ASSERT_TRUE(appendResultRecord());
  const std::string file = readFile(kResultsFileName);
  EXPECT_TRUE(file == withSaverRecords(old, "New", 1, 1)) << file.size() << " bytes";
  EXPECT_EQ(file.substr(file.size() - 2), "\xFF\xFF");
}

// Runs the saver with fsync failing: on folders, or with on "files" on
// regular files; the raw wait status.
int saveWithSyncFailing(const fs::path& folder, const char* on, int count, bool recovery = false) {
  setenv("LD_PRELOAD", SYNC_FAILS, 1);
  setenv("SYNC_FAILS_ON", on, 1);
  SaverProcess saver(folder, "New", count, recovery);
  unsetenv("LD_PRELOAD");
  unsetenv("SYNC_FAILS_ON");
  return saver.wait();
}

// The folder's sync fails after the rename: the new file is in place, so the
// save has been made and says so. A save reported as failed here would be
// made again and store its record twice.
TEST_F(SaveFailureTest, ASaveWhoseFolderSyncFailsAfterTheRenameCountsAsMade) {
  const std::string old = savedFile("Old", 3);
  writeFile(kResultsFileName, old);
  EXPECT_TRUE(exitedWith(saveWithSyncFailing(dir.path(), "folders", 2), 0))
      << "the saver took a made save for a failed one";
  EXPECT_TRUE(readFile(kResultsFileName) == withSaverRecords(old, "New", 1, 2));
  EXPECT_EQ(otherEntries(dir.path()), std::vector<std::string>{});
}

// The new file's own sync fails: it may never reach the disk, so it must not
// take the old one's name. The old file keeps its bytes and no temp file
// stays, for the results file (the save fails) and for the recovery file
// alike.
TEST_F(SaveFailureTest, AFileWhoseSyncFailsNeverReplacesTheOldOne) {
  struct Case {
    const char* name;
    const char* file;
    bool recovery;
    int exitCode;
  };
  const Case cases[] = {
      {"results file", kResultsFileName, false, 1},
      {"recovery file", kRecoveryFileName, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(kResultsFileName);
    fs::remove(kRecoveryFileName);
    const std::string old = c.recovery ? saverRecord("Old", 1) : savedFile("Old", 3);
    writeFile(c.file, old);
    EXPECT_TRUE(exitedWith(saveWithSyncFailing(dir.path(), "files", 1, c.recovery), c.exitCode));
    EXPECT_TRUE(readFile(c.file) == old) << "the file changed";
    std::vector<std::string> others;
    if (c.recovery) others.push_back(kRecoveryFileName);
    EXPECT_EQ(otherEntries(dir.path()), others);
  }
}

}  // namespace
