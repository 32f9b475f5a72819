// erase takes records out and leaves every other byte as it was: by number
// or by name, asked or not, while the program saves at the same moment, and
// when it is killed part-way.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "cli/results/handmade_files.h"
#include "cli/results/tool_run.h"
#include "model/results_file_format.h"
#include "platform/files/posix_file.h"
#include "store/saved_files.h"
#include "store/saver_process.h"
#include "support/temp_dir.h"
#include "support/test_seed.h"

namespace {

const std::string a = record("Иванов И.И.");
const std::string b = record("Петров П.П.", 1, 1, 9, 96, {2, 2, 2, 8, 6});
const std::string c = record("Иванов И.И.", 1, 2, 9, 96, {1, 2, 3, 4, 8});
const std::string d = record("Сидорова А.", 2, 3, 9, 96, {8, 4, 4, 2, 2});
const std::string kFile = fileHeader() + a + b + c + d + countBytes(4);

struct EraseCase {
  const char* what;
  std::vector<std::string> args;
  std::string answer;  // typed on stdin
  int exitCode;
  std::string left;  // the file afterwards; empty for none
};

void PrintTo(const EraseCase& e, std::ostream* os) {
  *os << e.what;
}

const EraseCase kCases[] = {
    {"one number", {"erase", "2"}, "", 0, fileHeader() + a + c + d + countBytes(3)},
    {"several numbers", {"erase", "4", "1"}, "", 0, fileHeader() + b + c + countBytes(2)},
    {"a name, every record of it",
     {"erase", "--name", "Иванов И.И.", "--yes"},
     "",
     0,
     fileHeader() + b + d + countBytes(2)},
    {"a name, confirmed",
     {"erase", "--name=Сидорова А."},
     "да\n",
     0,
     fileHeader() + a + b + c + countBytes(3)},
    {"a yes in another case, with spaces and a CR",
     {"erase", "-n", "Сидорова А."},
     " Д \r\n",
     0,
     fileHeader() + a + b + c + countBytes(3)},
    {"a yes in English",
     {"erase", "-n", "Петров П.П."},
     "YES\n",
     0,
     fileHeader() + a + c + d + countBytes(3)},
    {"a name, declined", {"erase", "-n", "Сидорова А."}, "нет\n", 1, kFile},
    {"an answer that is no plain yes", {"erase", "-n", "Сидорова А."}, "да нет\n", 1, kFile},
    {"a name, no answer", {"erase", "-n", "Сидорова А."}, "", 1, kFile},
    {"a name matched only as folded, with --yes",
     {"erase", "--name", "иванов и.и.", "-y"},
     "",
     0,
     fileHeader() + b + d + countBytes(2)},
    // Without --yes such a name is only listed: no question, no answer taken.
    {"a name matched only as folded, a yes typed",
     {"erase", "--name", "иванов и.и."},
     "да\n",
     1,
     kFile},
    {"a number past the end", {"erase", "2", "5"}, "", 1, kFile},
    {"not a number", {"erase", "2x"}, "", 2, kFile},
    {"numbers and a name", {"erase", "1", "--name", "Петров П.П."}, "", 2, kFile},
    {"every record", {"erase", "1", "2", "3", "4"}, "", 0, ""},
};

class EraseCaseTest : public ::testing::TestWithParam<EraseCase> {
 protected:
  TempDir dir;
};

TEST_P(EraseCaseTest, LeavesTheOtherRecordsByteForByteAndNothingElse) {
  const EraseCase& e = GetParam();
  writeFile("kvtfio.dat", kFile);
  ToolRun run = runTool(dir.path(), e.args, e.answer);
  EXPECT_EQ(run.exitCode, e.exitCode) << run.err;
  if (e.left.empty()) {
    EXPECT_FALSE(std::filesystem::exists("kvtfio.dat"));
  } else {
    EXPECT_EQ(readFile("kvtfio.dat"), e.left);
  }
  EXPECT_EQ(otherEntries(dir.path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, EraseCaseTest, ::testing::ValuesIn(kCases));

// The program's unsaved result of an erased record goes with it; another
// person's, or another test of someone of the same name, stays for the
// program to offer back, and the latter is named.
TEST(EraseTest, TheUnsavedResultOfAnErasedRecordGoesToo) {
  const std::string e = record("Иванов И.И.", 1, 5, 9, 96, {8, 2, 3, 4, 1});
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string unsaved;
    bool unsavedLeft;
    std::string says;
  };
  for (const Case& c :
       {Case{"by number", {"erase", "2"}, b, false, "несохранённый результат этого человека"},
        Case{"by name",
             {"erase", "--name", "Петров П.П.", "--yes"},
             b,
             false,
             "несохранённый результат этого человека (kvtfio.dat.unsaved)"},
        Case{"another person", {"erase", "4"}, b, true, "Осталось: 3 записи."},
        Case{
            "another test of the same name",
            {"erase", "--name", "Иванов И.И.", "--yes"},
            e,
            true,
            "Оставлен несохранённый результат «Иванов И.И.» от 05.09.1996 (kvtfio.dat.unsaved)"}}) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    writeFile("kvtfio.dat", kFile);
    writeFile("kvtfio.dat.unsaved", c.unsaved);
    ToolRun run = runTool(dir.path(), c.args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(std::filesystem::exists("kvtfio.dat.unsaved"), c.unsavedLeft);
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Удалён и несохранённый") == std::string::npos, c.unsavedLeft)
        << run.out;
  }
}

// A result that a running program holds unsaved stays with it, named on
// stderr with the folder and exit 1; one a lost program left goes.
TEST(EraseTest, AnUnsavedResultARunningProgramHoldsIsLeftToIt) {
  TempDir dir;
  writeFile("kvtfio.dat", savedFile("Kept", 3));
  SaverProcess running(dir.path(), "Kept", 1, SaverMode::Hold);
  running.waitReady();
  {
    SaverProcess lost(dir.path(), "Kept", 2, SaverMode::Recovery);
    ASSERT_TRUE(exitedWith(lost.wait(), 0));
  }
  ToolRun run = runTool(dir.path(), {"erase", "--name", "Kept 1", "--yes"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err,
            "vectorium-results: несохранённый результат «Kept 1» открыт в программе, "
            "запущенной в папке " +
                std::filesystem::canonical(dir.path()).string() +
                "; из её памяти его не удалить: сбросьте его там (Не записывать или "
                "Удалить)\n");
  EXPECT_EQ(run.out.find("несохранённый"), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::exists("kvtfio.dat.unsaved.1"));
  EXPECT_EQ(savedNumbers(readFile("kvtfio.dat"), "Kept"), (std::vector<long>{2, 3}));

  run = runTool(dir.path(), {"erase", "--name", "Kept 2", "--yes"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("(kvtfio.dat.unsaved.2)"), std::string::npos) << run.out;
  EXPECT_FALSE(std::filesystem::exists("kvtfio.dat.unsaved.2"));
}

TEST(EraseTest, AskingListsTheMatchesFirst) {
  TempDir dir;
  writeFile("kvtfio.dat", kFile);
  ToolRun run = runTool(dir.path(), {"erase", "--name", "Иванов И.И."}, "нет\n");
  EXPECT_EQ(run.err,
            "  1  05.06.1995  Иванов И.И.\n"
            "  3  02.09.1996  Иванов И.И.\n"
            "Удалить 2 записи? (да/нет) vectorium-results: ничего не удалено\n");
}

TEST(EraseTest, ANameMatchingOnlyAsFoldedIsListedAsWritten) {
  TempDir dir;
  writeFile("kvtfio.dat", kFile);
  ToolRun run = runTool(dir.path(), {"erase", "--name", "ИВАНОВ и.и."});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(
      run.err,
      "  1  05.06.1995  Иванов И.И.\n"
      "  3  02.09.1996  Иванов И.И.\n"
      "vectorium-results: нет записей с именем «ИВАНОВ и.и.» в точности; в файле оно записано "
      "как «Иванов И.И.»; чтобы удалить эти записи, добавьте --yes; ничего не удалено\n");
  EXPECT_EQ(readFile("kvtfio.dat"), kFile);

  // Two spellings that fold alike are never taken for one another.
  const std::string twice = fileHeader() + a + record("ИВАНОВ И.И.") + countBytes(2);
  writeFile("kvtfio.dat", twice);
  run = runTool(dir.path(), {"erase", "--name", "иванов и.и.", "--yes"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err,
            "vectorium-results: нет записей с именем «иванов и.и.»; есть похожие: «ИВАНОВ И.И.», "
            "«Иванов И.И.» — имя нужно написать точно, как в list; ничего не удалено\n");
  EXPECT_EQ(readFile("kvtfio.dat"), twice);
}

// A rewrite waits for the program's save that holds the folder, says so
// rather than seeming to hang, and goes on once the lock is free.
TEST(EraseTest, WaitsForTheFolderLockAndSaysSo) {
  if (!std::ifstream("/proc/locks")) GTEST_SKIP() << "no /proc/locks to see a waiter in";
  TempDir dir;
  writeFile("kvtfio.dat", kFile);
  LockedRun run = runBehindFolderLock(dir.path(), {"erase", "2"},
                                      [] { EXPECT_EQ(readFile("kvtfio.dat"), kFile); });
  EXPECT_TRUE(run.waited) << "erase did not wait for the lock";
  EXPECT_EQ(run.said, kFolderBusy);
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
  EXPECT_EQ(readFile("kvtfio.dat"), fileHeader() + a + c + d + countBytes(3));
}

// A results file reached through a symbolic link is erased from where it
// lies, not replaced by a copy beside the link that leaves it whole.
TEST(EraseTest, ThroughASymbolicLinkTheFileItPointsToIsRewritten) {
  TempDir dir;
  std::filesystem::create_directory("shared");
  writeFile("shared/kvtfio.dat", kFile);
  std::filesystem::create_symlink("shared/kvtfio.dat", "link.dat");
  ToolRun run = runTool(dir.path(), {"--file", "link.dat", "erase", "2"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(readFile("shared/kvtfio.dat"), fileHeader() + a + c + d + countBytes(3));
  EXPECT_TRUE(std::filesystem::is_symlink("link.dat"));
  EXPECT_EQ(otherEntries(dir.path() / "shared"), std::vector<std::string>{});
}

TEST(EraseTest, WhileTheProgramSavesNoRecordIsLostButTheErasedOnes) {
  TempDir dir;
  constexpr int kOld = 40, kErased = 20, kSaves = 1000;
  writeFile("kvtfio.dat", savedFile("Old", kOld));
  SaverProcess saver(dir.path(), "New", kSaves);
  saver.waitReady();
  // Every other old record, each by its own erase, as the saver goes on.
  std::vector<size_t> savedBetween;  // the saver's records after each erase
  for (int i = 1; i <= 2 * kErased; i += 2) {
    ToolRun run = runTool(dir.path(), {"erase", "--name", "Old " + std::to_string(i), "--yes"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    savedBetween.push_back(savedNumbers(readFile("kvtfio.dat"), "New").size());
  }
  EXPECT_TRUE(exitedWith(saver.wait(), 0));
  // How far the saves went on among the erases, to show they did run at once.
  std::printf("saver's records after erase 1: %zu, after erase %d: %zu, of %d\n",
              savedBetween.front(), kErased, savedBetween.back(), kSaves);

  const std::string file = readFile("kvtfio.dat");
  ASSERT_TRUE(checkResultsFile({reinterpret_cast<const uint8_t*>(file.data()), file.size()}));
  std::vector<long> oldLeft, allNew;
  for (int i = 2; i <= kOld; i += 2) oldLeft.push_back(i);
  for (int i = 2 * kErased + 1; i <= kOld; i += 2) oldLeft.push_back(i);
  std::sort(oldLeft.begin(), oldLeft.end());
  for (int i = 1; i <= kSaves; ++i) allNew.push_back(i);
  EXPECT_EQ(savedNumbers(file, "Old"), oldLeft);
  EXPECT_EQ(savedNumbers(file, "New"), allNew);
  EXPECT_EQ(otherEntries(dir.path()), std::vector<std::string>{});
}

TEST(EraseTest, KilledAtAnyMomentItLeavesTheOldFileOrTheNewOneWhole) {
  TempDir dir;
  const std::string old = savedFile("Old", 2000);
  const std::string erasedRecord = saverRecord("Old", 1000);
  const std::vector<std::string> args = {"erase", "--name", "Old 1000", "--yes"};
  std::string after = old;
  after.erase(after.find(erasedRecord), erasedRecord.size());
  after.replace(after.size() - 2, 2, countBytes(1999));

  const long median =
      medianRunTime(dir.path(), args, 7, [&] { writeFile("kvtfio.dat", old); }).count();
  ASSERT_EQ(readFile("kvtfio.dat"), after);

  const unsigned seed = testSeed();
  SCOPED_TRACE(seedTrace(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<long> delayNs(0, median);
  int oldKept = 0, newMade = 0;
  std::set<std::string> strays;
  for (int kill = 0; kill < 150; ++kill) {
    writeFile("kvtfio.dat", old);
    stopToolAfter(dir.path(), args, std::chrono::nanoseconds(delayNs(random)), SIGKILL);
    const std::string file = readFile("kvtfio.dat");
    ASSERT_TRUE(file == old || file == after) << "kill " << kill << ": " << file.size() << " bytes";
    (file == old ? oldKept : newMade)++;
    // A temporary file of a cut rewrite holds at most a beginning of the
    // new file: never the erased record.
    for (const std::string& name : otherEntries(dir.path())) {
      ASSERT_TRUE(isTempName(name)) << name;
      const std::string temp = readFile(dir.path() / name);
      EXPECT_EQ(temp, after.substr(0, temp.size())) << name;
      strays.insert(name);
    }
  }
  // The next writer under the lock clears what killed ones left.
  writeFile("kvtfio.dat", old);
  EXPECT_EQ(runTool(dir.path(), args).exitCode, 0);
  EXPECT_EQ(readFile("kvtfio.dat"), after);
  EXPECT_EQ(otherEntries(dir.path()), std::vector<std::string>{});
  std::printf(
      "erase: %.3f ms median; 150 kills: %d left the old file, %d the new, %zu temp files\n",
      median / 1e6, oldKept, newMade, strays.size());
}

}  // namespace
