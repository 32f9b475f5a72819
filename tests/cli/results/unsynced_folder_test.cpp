// A change made whose folder cannot be synced afterwards: the change stands
// and the tool says, in its one warning, that it may not survive a power
// cut. The folder's fsync fails through a preloaded library.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "cli/results/handmade_files.h"
#include "cli/results/tool_run.h"
#include "support/temp_dir.h"

namespace {

const std::string a = record("Иванов И.И.");
const std::string b = record("Петров П.П.", 1, 1, 9, 96, {2, 2, 2, 8, 6});
const std::string kFile = fileHeader() + a + b + countBytes(2);

struct UnsyncedCase {
  const char* what;
  std::vector<std::string> args;
  const char* changed;  // the file the change writes, or removes
  std::string after;    // its bytes afterwards; empty: gone
};

void PrintTo(const UnsyncedCase& c, std::ostream* os) {
  *os << c.what;
}

const UnsyncedCase kCases[] = {
    {"erase of one record", {"erase", "1"}, "kvtfio.dat", fileHeader() + b + countBytes(1)},
    {"erase of every record", {"erase", "1", "2"}, "kvtfio.dat", ""},
    {"repair", {"repair", "fixed.dat"}, "fixed.dat", kFile},
};

class UnsyncedFolderTest : public ::testing::TestWithParam<UnsyncedCase> {
 protected:
  TempDir dir;
};

TEST_P(UnsyncedFolderTest, TheChangeStandsAndTheWarningSaysItMayNotLast) {
  const UnsyncedCase& c = GetParam();
  writeFile("kvtfio.dat", kFile);
  setenv("LD_PRELOAD", SYNC_FAILS, 1);
  ToolRun run = runTool(dir.path(), c.args);
  unsetenv("LD_PRELOAD");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, std::string("vectorium-results: внимание: изменение сделано, но папка . не "
                                 "сброшена на диск: ошибка ввода-вывода") +
                         "; после сбоя питания может вернуться прежний файл\n");
  if (c.after.empty()) {
    EXPECT_FALSE(std::filesystem::exists(c.changed));
  } else {
    EXPECT_EQ(readFile(c.changed), c.after);
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, UnsyncedFolderTest, ::testing::ValuesIn(kCases));

}  // namespace
