// A save killed at any moment leaves the old file or a whole new one: the
// saver is killed with SIGKILL at random moments across the time a save
// takes, and the file it leaves is checked byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "model/recovery_file.h"
#include "model/results_file_format.h"
#include "platform/files/posix_file.h"
#include "store/saved_files.h"
#include "store/saver_process.h"
#include "support/temp_dir.h"
#include "support/test_seed.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKills = 200;
constexpr int kSavesPerRun = 2;     // so a kill can also land in a later save
constexpr long kOldRecords = 1000;  // enough bytes that writing them takes a while

bool passesCheck(const std::string& file) {
  return checkResultsFile({reinterpret_cast<const uint8_t*>(file.data()), file.size()}).has_value();
}

// The median time one save onto old takes in the saver, from its ready line
// to its exit over a few saves.
Clock::duration medianSaveTime(const std::filesystem::path& folder, const std::string& old) {
  constexpr int kSaves = 4;
  std::vector<Clock::duration> times;
  for (int run = 0; run < 7; ++run) {
    writeFile(kResultsFileName, old);
    SaverProcess saver(folder, "Measure", kSaves);
    saver.waitReady();
    Clock::time_point start = Clock::now();
    EXPECT_TRUE(exitedWith(saver.wait(), 0));
    times.push_back((Clock::now() - start) / kSaves);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

TEST(CrashSafetyTest, KilledSaveLeavesTheOldFileOrAWholeNewOne) {
  TempDir dir;
  const std::string old = savedFile("Old", kOldRecords);
  const auto median = medianSaveTime(dir.path(), old);
  const unsigned seed = testSeed();
  SCOPED_TRACE(seedTrace(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<long> delayNs(
      0, 2 * std::chrono::duration_cast<std::chrono::nanoseconds>(median).count());

  std::map<int, int> addedRecords;  // records added -> kills that left that many
  std::set<std::string> strays;
  for (int kill = 0; kill < kKills; ++kill) {
    writeFile(kResultsFileName, old);
    {
      SaverProcess saver(dir.path(), "Saver", kSavesPerRun);
      saver.waitReady();
      std::this_thread::sleep_for(std::chrono::nanoseconds(delayNs(random)));
      saver.kill();
      saver.wait();
    }

    const std::string file = readFile(kResultsFileName);
    int added = -1;
    for (int n = 0; n <= kSavesPerRun; ++n)
      if (file == withSaverRecords(old, "Saver", 1, n)) added = n;
    ASSERT_NE(added, -1) << "kill " << kill << " left a file of " << file.size() << " bytes";
    ASSERT_TRUE(passesCheck(file));
    ++addedRecords[added];

    // A temp file of the save that was cut short may stay. It must hold no
    // more than a beginning of the file that save would have made.
    for (const std::string& name : otherEntries(dir.path())) {
      if (strays.count(name)) continue;
      ASSERT_TRUE(isTempName(name)) << name;
      ASSERT_LT(added, kSavesPerRun) << "a temp file after every save finished: " << name;
      const std::string next = withSaverRecords(old, "Saver", 1, added + 1);
      const std::string temp = readFile(dir.path() / name);
      EXPECT_EQ(temp, next.substr(0, temp.size())) << name;
      strays.insert(name);
    }
  }

  // The next save goes on and clears away what the killed ones left.
  writeFile(kResultsFileName, old);
  SaverProcess saver(dir.path(), "After", 3);
  EXPECT_TRUE(exitedWith(saver.wait(), 0));
  EXPECT_EQ(readFile(kResultsFileName), withSaverRecords(old, "After", 1, 3));
  EXPECT_EQ(otherEntries(dir.path()), std::vector<std::string>{});

  std::printf("one save: %.3f ms median; %d kills over 0..%.3f ms after ready\n",
              std::chrono::duration<double, std::milli>(median).count(), kKills,
              2 * std::chrono::duration<double, std::milli>(median).count());
  for (auto [n, kills] : addedRecords) std::printf("  %d kills left %d new records\n", kills, n);
  std::printf("  %zu temp files left by killed saves, cleared by the next\n", strays.size());
}

// The recovery file is replaced the same way: a kill at any moment leaves no
// file, the one before or the new one, never one the next start cannot read.
TEST(CrashSafetyTest, KilledRecoveryWriteLeavesNoneTheOldOrTheNewRecord) {
  TempDir dir;
  constexpr int kRecoveryKills = 100;
  constexpr int kWrites = 3;
  const unsigned seed = testSeed();
  SCOPED_TRACE(seedTrace(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayUs(0, 3000);
  std::map<std::string, int> found;  // what a kill left -> how often
  for (int kill = 0; kill < kRecoveryKills; ++kill) {
    for (const std::string& name : recoveryFileNames()) std::filesystem::remove(name);
    {
      SaverProcess saver(dir.path(), "Saver", kWrites, true);
      saver.waitReady();
      std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
      saver.kill();
      saver.wait();
    }
    const std::vector<std::string> names = recoveryFileNames();
    ASSERT_LE(names.size(), 1u) << "kill " << kill;
    std::string left = "none";
    if (!names.empty()) {
      RecoveryFile file;
      ASSERT_EQ(claimRecoveryFile(names[0], file), RecoveryRead::Found) << "kill " << kill;
      left = std::string(file.record.name);
      bool known = false;
      for (long i = 1; i <= kWrites; ++i)
        known |= std::string(file.bytes.begin(), file.bytes.end()) == saverRecord("Saver", i);
      ASSERT_TRUE(known) << "kill " << kill << " left " << left;
    }
    ++found[left];
    for (const std::string& name : otherEntries(dir.path()))
      ASSERT_TRUE(isRecoveryFileName(name) || isReplaceTemp(name, kRecoveryFileName)) << name;
  }
  // A save clears the temporary files the killed writes left.
  for (const std::string& name : recoveryFileNames()) std::filesystem::remove(name);
  SaverProcess saver(dir.path(), "After", 1);
  EXPECT_TRUE(exitedWith(saver.wait(), 0));
  EXPECT_EQ(otherEntries(dir.path()), std::vector<std::string>{});
  for (auto [left, kills] : found) std::printf("  %d kills left %s\n", kills, left.c_str());
}

}  // namespace
