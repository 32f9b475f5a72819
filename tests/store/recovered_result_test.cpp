// The recovery file: written when a result becomes unsaved, gone once it is
// written or dropped, offered back at the next start, and never taken as a
// result when it is damaged.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "app/main_program.h"
#include "model/recovery_file.h"
#include "model/results_file_format.h"
#include "model/test_record.h"
#include "platform/keyboard/keys.h"
#include "platform/time/clock.h"
#include "store/keep_new_result.h"
#include "store/recovered_result_offer.h"
#include "store/save_current_result.h"
#include "store/saver_process.h"
#include "store/unsaved_result.h"
#include "store/unsaved_results_guard.h"
#include "support/pc_test.h"
#include "support/temp_dir.h"
#include "support/unprivileged_child.h"
#include "survey/answer_sheet.h"

namespace {

namespace fs = std::filesystem;
using namespace keys;

// Ян, male, 06.05.95, scores 3 5 8 2 0: the bytes any writer of the record
// layout makes.
std::string record(std::initializer_list<int> fixed, std::string name = "\x9F\xAD") {
  name += '\0';
  for (int b : fixed) name += static_cast<char>(b);
  return name;
}
const std::string kRecord = record({1, 6, 5, 0x5F, 3, 5, 8, 2, 0});

class RecoveredResultTest : public PcTest {
 protected:
  // Some recovery file is in the folder: the one written by hand, or this
  // program's own.
  static bool recoveryThere() { return !recoveryFileNames().empty(); }
  // The record the results file holds after one save.
  static std::string savedRecord() {
    std::string f = readFile(kResultsFileName);
    return f.size() < 61 ? "" : f.substr(59, f.size() - 61);
  }
  // Every entry of the folder whose name starts with the recovery file's.
  static std::vector<std::string> setAside() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator("."))
      if (std::string n = e.path().filename(); n.starts_with(std::string(kRecoveryFileName) + "."))
        names.push_back(n);
    return names;
  }
};

TEST_F(RecoveredResultTest, WrittenWhileUnsavedAndGoneOnceWrittenOrDropped) {
  struct Case {
    const char* name;
    std::vector<KeyEvent> guardKeys;
    bool stays;
  };
  const Case cases[] = {
      {"Записать", {Right, Enter}, false},
      {"Не записывать", {Enter}, false},
      {"Esc", {Esc}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(kResultsFileName);
    setUnsavedResult();
    ASSERT_TRUE(keepUnsavedResult());
    EXPECT_EQ(CurrentTest.status, ResultStatus::Unsaved);
    ASSERT_EQ(readFile(ownRecoveryFileName()), kRecord);
    restart(c.guardKeys);
    confirmUnsavedResults();
    EXPECT_EQ(recoveryThere(), c.stays);
  }
  // A failed save keeps it with the result.
  writeFile(kResultsFileName, "not a results file");
  restart({Enter});
  EXPECT_FALSE(saveCurrentResult());
  EXPECT_EQ(readFile(ownRecoveryFileName()), kRecord);
}

// The next result goes into a file of this program's own: one an earlier run
// left (kept with Esc at the offer) stays byte for byte beside it.
TEST_F(RecoveredResultTest, TheAnswerSheetKeepsTheNextResultBesideAnOlderOne) {
  setFixedDate(Date{1995, 5, 6});
  writeFile(kRecoveryFileName, "an older result");
  writeFile(std::string(kRecoveryFileName) + ".1", kRecord);
  host.press(Enter).type("\x9F\xAD").press({Enter, Enter, Space, Esc});
  enterAnswerSheet();
  ASSERT_EQ(CurrentTest.status, ResultStatus::Unsaved);
  std::vector<uint8_t> expected;
  appendRecord(expected, currentResultRecord());
  EXPECT_EQ(ownRecoveryFileName(), std::string(kRecoveryFileName) + ".2");
  EXPECT_EQ(readFile(ownRecoveryFileName()), std::string(expected.begin(), expected.end()));
  EXPECT_EQ(readFile(kRecoveryFileName), "an older result");
  EXPECT_EQ(readFile(std::string(kRecoveryFileName) + ".1"), kRecord);
}

TEST_F(RecoveredResultTest, OfferScreen) {
  writeFile(kRecoveryFileName, kRecord);
  runToWait(mainProgram);
  EXPECT_EQ(text(9, 8, 72), "┌" + repeated("─", 63) + "┐");
  EXPECT_EQ(attr(8, 9), 0x4F);
  EXPECT_EQ(text(10, 11, 41), "Найден несохранённый результат:");
  EXPECT_EQ(text(11, 11, 12), "Ян");
  EXPECT_EQ(text(12, 11, 18), "06.05.95");
  EXPECT_EQ(text(14, 11, 33), " Восстановить  Удалить ");
  EXPECT_TRUE(allAttr(11, 14, 24, 14, 0x70));
  EXPECT_TRUE(allAttr(25, 14, 33, 14, 0x40));
  EXPECT_TRUE(allAttr(73, 10, 74, 16, 0x07));
}

TEST_F(RecoveredResultTest, OfferAnswers) {
  struct Case {
    const char* name;
    std::vector<KeyEvent> keys;
    ResultStatus status;
    bool stays;
  };
  const Case cases[] = {
      {"Восстановить", {Enter}, ResultStatus::Unsaved, true},
      {"Удалить", {Right, Enter}, ResultStatus::None, false},
      {"Esc", {Esc}, ResultStatus::None, true},
      {"F1", {F1}, ResultStatus::None, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetCurrentTest();
    fs::remove(kRecoveryFileName);  // not the file an earlier case took and holds
    writeFile(kRecoveryFileName, kRecord);
    restart(c.keys);
    offerRecoveredResult();
    EXPECT_EQ(CurrentTest.status, c.status);
    EXPECT_EQ(recoveryThere(), c.stays);
    EXPECT_EQ(text(1, 1, 80), std::string(80, ' '));
  }
}

// A recovery file that cannot be written (here the folder is gone, which
// stops root too) is said at once: the result is only in memory.
TEST_F(RecoveredResultTest, ARecoveryFileThatCannotBeWrittenIsSaid) {
  const fs::path here = fs::current_path();
  fs::create_directory("gone");
  fs::current_path("gone");
  fs::remove(here / "gone");
  setUnsavedResult();
  restart({});
  runToWait(keepNewResult);
  fs::current_path(here);
  EXPECT_EQ(text(13, 9, 66), "Копия результата не записана на диск, он только в памяти !");
  EXPECT_EQ(CurrentTest.status, ResultStatus::Unsaved);
  EXPECT_TRUE(ownRecoveryFileName().empty() || !fs::exists(ownRecoveryFileName()));
}

// Taken back and saved, the result is the record it was before the program
// was lost, byte for byte; then the recovery file is gone. A name that fills
// the field is as sound as a short one (one longer is damage, below).
TEST_F(RecoveredResultTest, ARestoredResultSavesAsTheSameRecord) {
  struct Case {
    const char* name;
    std::string record;
  };
  const Case cases[] = {
      {"a short name", kRecord},
      {"a name of 57 characters", record({1, 6, 5, 0x5F, 3, 5, 8, 2, 0}, std::string(57, '\x9F'))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(kResultsFileName);
    resetCurrentTest();
    writeFile(kRecoveryFileName, c.record);
    restart({});
    host.press(Enter).then([] { EXPECT_EQ(CurrentTest.status, ResultStatus::Unsaved); });
    host.press({Left, Left, Enter, Enter});  // Запись, Да
    host.press(Esc);
    mainProgram();
    EXPECT_TRUE(host.done());
    EXPECT_EQ(savedRecord(), c.record);
    EXPECT_FALSE(recoveryThere());
    EXPECT_EQ(CurrentTest.status, ResultStatus::None);
  }
}

TEST_F(RecoveredResultTest, ADamagedFileIsSetAsideAndReported) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"a name without its NUL", std::string(20, 'n')},
      {"cut short", kRecord.substr(0, kRecord.size() - 1)},
      {"a byte too many", kRecord + 'x'},
      {"two records", kRecord + kRecord},
      {"an empty name", kRecord.substr(2)},
      {"month 13", record({1, 6, 13, 0x5F, 3, 5, 8, 2, 0})},
      {"a score of 9", record({1, 6, 5, 0x5F, 9, 5, 8, 2, 0})},
      {"sex 3", record({3, 6, 5, 0x5F, 3, 5, 8, 2, 0})},
      {"a control character in the name", std::string("\x9F\x07") + kRecord.substr(2)},
      {"a name longer than the field", std::string(58, 'n') + kRecord.substr(2)},
      {"a whole results file", std::string(59, 'h') + kRecord + '\x01' + '\0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& n : setAside()) fs::remove(n);
    resetCurrentTest();
    writeFile(kRecoveryFileName, c.bytes);
    restart({});
    runToWait(offerRecoveredResult);
    EXPECT_EQ(text(13, 6, 37), "Файл повреждён и переименован в ");
    EXPECT_EQ(CurrentTest.status, ResultStatus::None);
    EXPECT_FALSE(recoveryThere());
    std::vector<std::string> aside = setAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(text(13, 38, 37 + static_cast<int>(aside[0].size())), aside[0]);
    EXPECT_EQ(readFile(aside[0]), c.bytes);
  }
}

// Not a regular file: refused without reading from it, set aside the same
// way; a second damaged file never replaces the first one set aside. A
// symbolic link is never followed, even to a sound record.
TEST_F(RecoveredResultTest, SpecialFilesAreSetAsideAndNothingIsOverwritten) {
  ASSERT_EQ(mkfifo(kRecoveryFileName, 0600), 0);
  restart({Space});
  offerRecoveredResult();
  ASSERT_EQ(setAside().size(), 1u);
  EXPECT_TRUE(fs::is_fifo(setAside()[0]));

  fs::create_directory(kRecoveryFileName);
  restart({Space});
  offerRecoveredResult();
  EXPECT_EQ(setAside().size(), 2u);

  writeFile("elsewhere", kRecord);
  fs::create_symlink("elsewhere", kRecoveryFileName);
  restart({Space});
  offerRecoveredResult();
  EXPECT_EQ(setAside().size(), 3u);
  EXPECT_EQ(readFile("elsewhere"), kRecord);
  EXPECT_FALSE(recoveryThere());
  EXPECT_EQ(CurrentTest.status, ResultStatus::None);
}

// A file this user may not read is another user's in a shared folder: left
// as it is, neither offered nor set aside.
TEST_F(RecoveredResultTest, AFileThisUserMayNotReadIsLeftAlone) {
  writeFile(kRecoveryFileName, kRecord);
  fs::permissions(kRecoveryFileName, fs::perms::none);
  // The folder open to the child's user: only the file's own mode stops it.
  fs::permissions(".", fs::perms::all);
  std::string error;
  std::optional<std::string> aside = runUnprivileged(
      [this] {
        restart({});
        offerRecoveredResult();
        std::string names;
        for (const std::string& name : setAside()) names += name + " ";
        return names;
      },
      error);
  fs::permissions(".", fs::perms::owner_all);
  ASSERT_TRUE(aside) << error;
  EXPECT_EQ(*aside, "");
  EXPECT_TRUE(recoveryThere());
  fs::permissions(kRecoveryFileName, fs::perms::owner_read);
}

// Every file no running program holds is offered, oldest first; Esc leaves
// each byte for byte, and a result taken back ends the offers, the files
// after it left for the next start.
TEST_F(RecoveredResultTest, EveryLeftFileIsOfferedOldestFirst) {
  const std::string base = kRecoveryFileName;
  struct Left {
    std::string name, person;
    int minutesAgo;
  };
  const Left files[] = {
      {base + ".2", "Petrova", 1}, {base, "Ivanova", 2}, {base + ".10", "Sidorov", 3}};
  const auto now = fs::file_time_type::clock::now();
  for (const Left& f : files) {
    writeFile(f.name, record({2, 6, 5, 0x5F, 3, 5, 8, 2, 0}, f.person));
    fs::last_write_time(f.name, now - std::chrono::minutes(f.minutesAgo));
  }
  std::vector<std::string> offered;
  auto look = [&] { offered.push_back(text(11, 11, 17)); };
  host.then(look).press(Esc).then(look).press(Esc).then(look).press(Esc);
  offerRecoveredResult();
  EXPECT_TRUE(host.done());
  EXPECT_EQ(offered, (std::vector<std::string>{"Sidorov", "Ivanova", "Petrova"}));
  for (const Left& f : files)
    EXPECT_EQ(readFile(f.name), record({2, 6, 5, 0x5F, 3, 5, 8, 2, 0}, f.person)) << f.name;

  restart({Esc, Enter});
  offerRecoveredResult();
  EXPECT_TRUE(host.done()) << "nothing is offered after a result is taken";
  EXPECT_EQ(*CurrentTest.personName, "Ivanova");
  EXPECT_EQ(ownRecoveryFileName(), base);
  EXPECT_EQ(recoveryFileNames().size(), 3u);
}

// A file a running program holds is its own: not offered, left as it is.
TEST_F(RecoveredResultTest, AFileARunningProgramHoldsIsNotOffered) {
  SaverProcess holder(fs::current_path(), "Held", 1, SaverMode::Hold);
  holder.waitReady();
  restart({});
  offerRecoveredResult();
  EXPECT_EQ(CurrentTest.status, ResultStatus::None);
  ASSERT_EQ(recoveryFileNames().size(), 1u);
  // Once the program is gone, the file is offered.
  holder.kill();
  holder.wait();
  restart({Right, Enter});
  offerRecoveredResult();
  EXPECT_TRUE(host.done());
  EXPECT_FALSE(recoveryThere());
}

// A save killed after its rename, before its recovery file went: the next
// start finds the record saved and removes the file unasked. The same
// result saved twice is two records, and kept once more unsaved it is
// offered.
// The results file without its first record, as erase leaves it: the
// records after it move up one place.
void eraseFirstRecord() {
  const std::string file = readFile(kResultsFileName);
  const std::vector<uint8_t> bytes(file.begin(), file.end());
  auto layout = checkResultsFile(bytes);
  ASSERT_TRUE(layout && layout->count > 1);
  std::vector<uint8_t> out(bytes.begin(), bytes.begin() + kResultsHeaderSize);
  for (unsigned i = 1; i < layout->count; ++i)
    appendRecord(out, recordAt(bytes, layout->nameOffsets[i]));
  appendRecordCount(out, layout->count - 1);
  writeFile(kResultsFileName, std::string(out.begin(), out.end()));
}

TEST_F(RecoveredResultTest, ARecordSavedBeforeAKillIsNotOfferedAgain) {
  struct Case {
    const char* name;
    std::vector<SaverMode> runs;
    unsigned records;
    bool offered;
    bool earlierErased = false;  // a record before it, erased after the kill
  };
  const Case cases[] = {
      {"saved once", {SaverMode::KilledAfterSave}, 1, false},
      {"saved twice", {SaverMode::KilledAfterSave, SaverMode::KilledAfterSave}, 2, false},
      {"saved, then kept again", {SaverMode::KilledAfterSave, SaverMode::Recovery}, 1, true},
      {"kept, never saved", {SaverMode::Recovery}, 0, true},
      {"saved, then moved up by an erase", {SaverMode::KilledAfterSave}, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(kResultsFileName);
    for (const std::string& name : recoveryFileNames()) fs::remove(name);
    if (c.earlierErased) {
      ASSERT_TRUE(exitedWith(SaverProcess(fs::current_path(), "Other", 1).wait(), 0));
    }
    for (SaverMode mode : c.runs) {
      SaverProcess saver(fs::current_path(), "Same", 1, mode);
      const int status = saver.wait();
      if (mode == SaverMode::KilledAfterSave)
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
      else
        ASSERT_TRUE(exitedWith(status, 0));
    }
    if (c.earlierErased) eraseFirstRecord();
    resetCurrentTest();
    restart({});
    if (c.offered) {
      runToWait(offerRecoveredResult);
      EXPECT_EQ(text(10, 11, 41), "Найден несохранённый результат:");
    } else {
      try {
        offerRecoveredResult();
      } catch (const KeysExhausted&) {
        ADD_FAILURE() << "offered again: " << text(10);
      }
    }
    EXPECT_EQ(recoveryFileNames().size(), c.offered ? 1u : 0u);
    std::string file = readFile(kResultsFileName);
    auto layout = checkResultsFile(std::vector<uint8_t>(file.begin(), file.end()));
    EXPECT_EQ(layout ? layout->count : 0u, c.records);
  }
}

// The folder cannot be written: the offer runs as an ordinary user in a
// folder of root's, or of the user's own without write permission.
TEST_F(RecoveredResultTest, ADamagedFileThatCannotBeMovedIsReportedAndLeft) {
  fs::create_directory("ro");
  fs::current_path("ro");
  writeFile(kRecoveryFileName, "damaged");
  const fs::perms readAndSearch = fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(".", readAndSearch);
  std::string error;
  std::optional<std::string> box = runUnprivileged(
      [this] {
        restart({});
        runToWait(offerRecoveredResult);
        return text(13, 21, 55);
      },
      error);
  fs::permissions(".", fs::perms::owner_all);
  ASSERT_TRUE(box) << error;
  EXPECT_EQ(*box, "Файл kvtfio.dat.unsaved повреждён !");
  EXPECT_EQ(readFile(kRecoveryFileName), "damaged");
  EXPECT_EQ(setAside(), std::vector<std::string>{});
  fs::current_path("..");
}

}  // namespace
