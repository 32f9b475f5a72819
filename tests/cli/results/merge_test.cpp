// merge adds to a results file the records of others that it lacks, under
// the folder's lock and whole or not at all, and never touches its inputs: a
// table of the files a counsellor brings back from other computers, a wait
// for the program's save, and kills part-way.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <random>

#include "cli/results/handmade_files.h"
#include "cli/results/tool_run.h"
#include "store/saved_files.h"
#include "support/temp_dir.h"
#include "support/test_seed.h"

namespace {

// The records must be defined above kCases: objects in one file are initialised in the order they
// are defined, and kCases builds its files from these.
const std::string ian = record("Ян", 1, 5, 6, 95, {4, 4, 4, 4, 4});
// The name is a letter longer than «Ян», so header and record end at 72 here. That is where a
// second record starts in the messages below, and with the two count bytes a stray byte is at 74.
const std::string olia = record("Оля", 2, 1, 9, 26, {8, 8, 2, 2, 0});
const std::string petr = record("Петров П.", 1, 2, 9, 26, {0, 0, 8, 8, 4});
// Another program's: a score no test gives.
const std::string nine = record("Девять", 1, 2, 9, 26, {9, 3, 3, 3, 2});

// The count is taken from the list, so it agrees with the records, and repeats are kept. Damaged
// files are made by adding a byte to the result or by putting a wrong count by hand.
std::string fileOf(const std::vector<std::string>& records) {
  std::string file = fileHeader();
  for (const std::string& r : records) file += r;
  return file + countBytes(static_cast<unsigned>(records.size()));
}

struct MergeCase {
  const char* what;
  std::map<std::string, std::string> files;  // before; "link" names a link to kvtfio.dat
  std::vector<std::string> args;
  int exitCode;
  // Compared whole. Empty also means that the merge was refused, which the check for an untouched
  // kvtfio.dat relies on.
  std::string out;
  // Empty means that stderr must be empty too.
  std::string err;     // a part of what it says on stderr
  std::string target;  // kvtfio.dat after (or --into's file); empty: none
};

void PrintTo(const MergeCase& c, std::ostream* os) {
  *os << c.what;
}

// Repeats are matched one for one within an input: one «Ян» in the target and two in a.dat add
// one. Between inputs they do not add up: with «Оля» in the target, a.dat brings «Петров», and
// b.dat then finds both of its records there, so 1 is added and 3 were present. A refused record
// is told on stdout and makes the exit code 1 though the others are written; a wrong command line
// gives 2.
const MergeCase kCases[] = {
    {"new records, after the file's own",
     {{"kvtfio.dat", fileOf({ian})}, {"a.dat", fileOf({olia, petr})}},
     {"merge", "a.dat"},
     0,
     "Добавлено в ./kvtfio.dat: 2 записи.\nУже были в нём: 0 записей.\n",
     "",
     fileOf({ian, olia, petr})},
    {"already there, from two copies of one stick",
     {{"kvtfio.dat", fileOf({ian, olia})},
      {"a.dat", fileOf({olia, petr})},
      {"b.dat", fileOf({olia, petr})}},
     {"merge", "a.dat", "b.dat"},
     0,
     "Добавлено в ./kvtfio.dat: 1 запись.\nУже были в нём: 3 записи.\n",
     "",
     fileOf({ian, olia, petr})},
    {"a person saved twice stays twice",
     {{"kvtfio.dat", fileOf({ian})}, {"a.dat", fileOf({ian, ian})}},
     {"merge", "a.dat"},
     0,
     "Добавлено в ./kvtfio.dat: 1 запись.\nУже были в нём: 1 запись.\n",
     "",
     fileOf({ian, ian})},
    {"an unsound record refused, the others added",
     {{"kvtfio.dat", fileOf({ian})}, {"a.dat", fileOf({olia, nine, petr})}},
     {"merge", "a.dat"},
     1,
     "Добавлено в ./kvtfio.dat: 2 записи.\nУже были в нём: 0 записей.\n"
     "Не добавлена: a.dat, запись 2 со смещения 72: балл 9 по шкале «Природа», а больше 8 не "
     "бывает.\n",
     "",
     fileOf({ian, olia, petr})},
    {"nothing new: the file is left as it was",
     {{"kvtfio.dat", fileOf({ian, olia})}, {"a.dat", fileOf({olia})}},
     {"merge", "a.dat"},
     0,
     "Добавлено в ./kvtfio.dat: 0 записей.\nУже были в нём: 1 запись.\n",
     "",
     fileOf({ian, olia})},
    {"into a new file",
     {{"a.dat", fileOf({olia})}},
     {"merge", "a.dat", "--into", "class.dat"},
     0,
     "Добавлено в class.dat: 1 запись.\nУже были в нём: 0 записей.\n",
     "",
     fileOf({olia})},
    {"the target among the inputs, by its own name",
     {{"kvtfio.dat", fileOf({ian})}, {"a.dat", fileOf({olia})}},
     {"merge", "a.dat", "./kvtfio.dat"},
     1,
     "",
     "./kvtfio.dat — это и есть ./kvtfio.dat, в который добавляются записи; уберите его из "
     "списка; ничего не добавлено",
     fileOf({ian})},
    {"the target among the inputs, through a link",
     {{"kvtfio.dat", fileOf({ian})}, {"a.dat", fileOf({olia})}, {"link", ""}},
     {"merge", "a.dat", "same.dat"},
     1,
     "",
     "same.dat — это и есть ./kvtfio.dat",
     fileOf({ian})},
    {"a damaged input",
     {{"kvtfio.dat", fileOf({ian})}, {"a.dat", fileOf({olia}) + "x"}},
     {"merge", "a.dat"},
     1,
     "",
     "a.dat повреждён: после счётчика записей (1 запись) ещё 1 байт со смещения 74; ничего не "
     "добавлено",
     fileOf({ian})},
    {"a damaged target",
     {{"kvtfio.dat", fileHeader() + ian + countBytes(4)}, {"a.dat", fileOf({olia})}},
     {"merge", "a.dat"},
     1,
     "",
     "./kvtfio.dat повреждён: счётчик: 4 записи, а в файле 1 запись; ничего не добавлено",
     fileHeader() + ian + countBytes(4)},
    {"an input that is not there",
     {{"kvtfio.dat", fileOf({ian})}},
     {"merge", "gone.dat"},
     1,
     "",
     "нет файла результатов gone.dat; ничего не добавлено",
     fileOf({ian})},
    {"no input",
     {{"kvtfio.dat", fileOf({ian})}},
     {"merge"},
     2,
     "",
     "нужен хотя бы один файл",
     fileOf({ian})},
    {"an empty input name",
     {{"kvtfio.dat", fileOf({ian})}},
     {"merge", ""},
     2,
     "",
     "vectorium-results: пустое имя файла\n",
     fileOf({ian})},
    {"an empty target name",
     {{"kvtfio.dat", fileOf({ian})}, {"other.dat", fileOf({ian})}},
     {"merge", "--into", "", "other.dat"},
     2,
     "",
     "пустое имя файла в --into",
     fileOf({ian})},
};

class MergeTest : public ::testing::TestWithParam<MergeCase> {
 protected:
  TempDir dir;
};

TEST_P(MergeTest, AddsWhatTheFileLacksAndNeverChangesItsInputs) {
  const MergeCase& c = GetParam();
  for (const auto& [name, bytes] : c.files) {
    if (name == "link")
      std::filesystem::create_symlink("kvtfio.dat", "same.dat");
    else
      writeFile(name, bytes);
  }
  // Taken before the run, so that the inode and the time of change can be compared after it.
  struct stat before {};
  const bool targetWasThere = stat("kvtfio.dat", &before) == 0;
  ToolRun run = runTool(dir.path(), c.args);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  // Where nothing is added the file is not even written anew.
  struct stat after {};
  // The text sought spans two lines, so it matches «Добавлено …: 0 записей.» followed by «Уже»,
  // and not a zero in the «Уже были» line, which comes later. A file replaced by a rename would
  // have another inode, and one written in place another time, so both are compared.
  if (targetWasThere && (c.out.empty() || c.out.find(": 0 записей.\nУже") != std::string::npos))
    EXPECT_TRUE(stat("kvtfio.dat", &after) == 0 && after.st_ino == before.st_ino &&
                after.st_mtim.tv_nsec == before.st_mtim.tv_nsec &&
                after.st_mtim.tv_sec == before.st_mtim.tv_sec)
        << "kvtfio.dat written again";
  EXPECT_EQ(run.out, c.out);
  if (c.err.empty())
    EXPECT_EQ(run.err, "");
  else
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  // The size is tested first because the index would wrap round for a lone «merge». --into counts
  // here only as the last option but one, so the case with an empty --into name checks that
  // kvtfio.dat is unchanged.
  const std::string target =
      c.args.size() > 2 && c.args[c.args.size() - 2] == "--into" ? c.args.back() : "kvtfio.dat";
  if (c.target.empty())
    EXPECT_FALSE(std::filesystem::exists(target));
  else
    EXPECT_EQ(readFile(target), c.target);
  for (const auto& [name, bytes] : c.files) {
    // kvtfio.dat has been checked as the target, and the link was made under the name same.dat.
    if (name == "kvtfio.dat" || name == "link") continue;
    EXPECT_EQ(readFile(name), bytes) << name;
  }
  // Once the files set up, the target and the link are taken out, anything left, such as a
  // temporary file, fails the test.
  std::vector<std::string> left = otherEntries(dir.path());
  std::erase_if(left, [&](const std::string& n) {
    return c.files.contains(n) || n == target || n == "same.dat";
  });
  EXPECT_EQ(left, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Files, MergeTest, ::testing::ValuesIn(kCases));

// A merge waits for the program's save that holds the folder, says so, and
// adds once the lock is free.
TEST(MergeLockTest, ALockedTargetIsWaitedForAndSaidSo) {
  if (!std::ifstream("/proc/locks")) GTEST_SKIP() << "no /proc/locks to see a waiter in";
  TempDir dir;
  writeFile("kvtfio.dat", fileOf({ian}));
  writeFile("a.dat", fileOf({olia}));
  // The callback looks at the target while the lock is still held; the same look after the run
  // could not tell an early write from a proper one.
  LockedRun run = runBehindFolderLock(dir.path(), {"merge", "a.dat"}, [] {
    EXPECT_EQ(readFile("kvtfio.dat"), fileOf({ian})) << "written before the lock was free";
  });
  EXPECT_TRUE(run.waited) << "merge did not wait for the lock: " << run.said;
  // An exact match, so the notice is said once and nothing else with it.
  EXPECT_EQ(run.said, kFolderBusy);
  // WEXITSTATUS has a meaning only after a normal exit, hence the order.
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
  EXPECT_EQ(readFile("kvtfio.dat"), fileOf({ian, olia}));
  EXPECT_EQ(readFile("a.dat"), fileOf({olia}));
}

// Killed at any moment, a merge of a whole class's file leaves the target
// as it was or with every record added, never part of them.
TEST(MergeKillTest, KilledAtAnyMomentItLeavesTheOldFileOrTheNewOneWhole) {
  TempDir dir;
  std::vector<std::string> before, added;
  // The two sets have different names, so no added record counts as already there. Together they
  // make 62000, which still fits the count's two bytes, 65535 at most.
  for (int i = 1; i <= 2000; ++i) before.push_back(record("Прежний " + std::to_string(i)));
  for (int i = 1; i <= 60000; ++i) added.push_back(record("Новый " + std::to_string(i)));
  // Built before the new records are appended to the same list, which then gives the file expected
  // after a full merge.
  const std::string old = fileOf(before);
  const std::string more = fileOf(added);
  writeFile("more.dat", more);
  before.insert(before.end(), added.begin(), added.end());
  const std::string after = fileOf(before);
  const std::vector<std::string> args = {"merge", "more.dat"};
  // The old file is put back for the timed runs, since a merge into the finished file would add
  // nothing and take a different time.
  const long median =
      medianRunTime(dir.path(), args, 5, [&] { writeFile("kvtfio.dat", old); }).count();
  // Shows that an undisturbed merge gives exactly these bytes, without which the comparison after
  // a kill would prove nothing.
  ASSERT_EQ(readFile("kvtfio.dat"), after);

  const unsigned seed = testSeed();
  SCOPED_TRACE(seedTrace(seed));
  std::mt19937 random(seed);
  // In nanoseconds, from an immediate kill up to the usual length of a run, so kills can fall in
  // any stage of it.
  std::uniform_int_distribution<long> delayNs(0, median);
  int oldKept = 0, newMade = 0;
  for (int kill = 0; kill < 60; ++kill) {
    // A kill may have come after the new file was in place, so the next round has to start from
    // the old one again.
    writeFile("kvtfio.dat", old);
    stopToolAfter(dir.path(), args, std::chrono::nanoseconds(delayNs(random)), SIGKILL);
    const std::string file = readFile("kvtfio.dat");
    ASSERT_TRUE(file == old || file == after) << "kill " << kill << ": " << file.size() << " bytes";
    (file == old ? oldKept : newMade)++;
    // SIGKILL cannot be caught, so the tool has no chance to clean up: a leftover is accepted as
    // long as its name is that of a temporary file.
    for (const std::string& name : otherEntries(dir.path()))
      if (name != "more.dat") ASSERT_TRUE(isTempName(name)) << name;
  }
  EXPECT_EQ(readFile("more.dat"), more);
  // The split between old and new depends on the machine's timing, so it is printed and not
  // checked.
  std::printf(
      "merge of 60000 into 2000: %.3f ms median; 60 kills: %d left the old file, %d the "
      "new\n",
      median / 1e6, oldKept, newMade);
}

}  // namespace
