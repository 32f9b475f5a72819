/*
 * Runs the save dialog, the unsaved-result guard and the main program on scripted keys, then
 * checks three things: the screen cells, CurrentTest.status and the results file. Keys are queued
 * first. A call whose keys bring it to an end is made directly; one that stops at a question or
 * notice goes through runToWait, which leaves its screen up to be read. Cases that share a test
 * share the file and CurrentTest too, so the loops that save put both back before each case.
 */
#include "app/main_program.h"
#include "model/results_file_format.h"
#include "model/test_record.h"
#include "platform/keyboard/keys.h"
#include "platform/screen/screen.h"
#include "store/save_results_dialog.h"
#include "store/saved_files.h"
#include "store/unsaved_result.h"
#include "store/unsaved_results_guard.h"
#include "support/pc_test.h"
#include "support/temp_dir.h"

namespace {

using namespace keys;

class SaveDialogsTest : public PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    setUnsavedResult();
  }
  // Counts the records of the results file, 0 when it is missing or empty. The check's result is
  // dereferenced as it comes, so use this only where a file present is valid; the tests that plant
  // a damaged or full file compare bytes instead.
  unsigned savedRecords() const {
    std::string f = readFile(kResultsFileName);
    if (f.empty()) return 0;
    return checkResultsFile(std::vector<uint8_t>(f.begin(), f.end()))->count;
  }
  TempDir dir;
};

TEST_F(SaveDialogsTest, SaveDialogScreen) {
  runToWait(saveResultsDialog);
  // text takes the row, then the first and last column, while attr takes the column before the
  // row: text(6, 20, 53) and attr(28, 6) both read row 6.
  EXPECT_EQ(text(1, 1, 2), "╔═");
  EXPECT_EQ(attr(1, 1), 0x1A);
  EXPECT_EQ(text(6, 20, 53), "┌─────── Значения стенов ────────┐");
  EXPECT_EQ(attr(28, 6), 0x30);
  EXPECT_EQ(attr(20, 6), 0x7C);
  const char* lines[] = {" 1. Природа           :   3", " 2. Техника           :   5",
                         " 3. Человек           :   8", " 4. Знаковая система  :   2",
                         " 5. Художест. образ   :   0"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(text(8 + 2 * i, 23, 49), lines[i]);
    EXPECT_TRUE(allAttr(23, 8 + 2 * i, 49, 8 + 2 * i, 0x70));
  }
  // The shadow: two columns right of the frame, which ends at column 53, and one row below it,
  // both starting lower or further in than the frame.
  EXPECT_TRUE(allAttr(54, 7, 55, 19, 0x07));
  EXPECT_TRUE(allAttr(22, 19, 54, 19, 0x07));
  EXPECT_EQ(text(3, 6, 16), "Ф.И.О. : Ян");
  EXPECT_EQ(attr(6, 3), 0x1E);
  EXPECT_EQ(text(23, 5, 34), "Сохранить результаты в файле ?");
  EXPECT_EQ(attr(5, 23), 0x1B);
  EXPECT_EQ(text(23, 40, 49), "  Да  Нет ");
  // Да is highlighted at first, so a bare Enter saves.
  EXPECT_TRUE(allAttr(40, 23, 44, 23, 0x5B));
  EXPECT_TRUE(allAttr(45, 23, 49, 23, 0x1B));
}

TEST_F(SaveDialogsTest, SaveDialogAnswers) {
  struct Case {
    const char* name;
    std::vector<KeyEvent> keys;
    ResultStatus status;
    unsigned records;
  };
  const Case cases[] = {
      {"Да", {Enter}, ResultStatus::None, 1},
      {"Нет", {Right, Enter}, ResultStatus::Unsaved, 0},
      {"Esc", {Esc}, ResultStatus::Unsaved, 0},
      {"F1", {F1}, ResultStatus::Unsaved, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Saving appends, so a record left by an earlier case would be counted in this one.
    std::filesystem::remove(kResultsFileName);
    // A save leaves the status None, and with that the dialog shows only a notice and asks
    // nothing.
    CurrentTest.status = ResultStatus::Unsaved;
    restart(c.keys);
    saveResultsDialog();
    EXPECT_EQ(CurrentTest.status, c.status);
    EXPECT_EQ(savedRecords(), c.records);
  }
}

TEST_F(SaveDialogsTest, ARestoredOrMissingResultIsNeverSaved) {
  for (ResultStatus s : {ResultStatus::None, ResultStatus::Loaded}) {
    SCOPED_TRACE(s == ResultStatus::None ? "no result" : "a restored result");
    CurrentTest.status = s;
    restart({});
    runToWait(saveResultsDialog);
    EXPECT_EQ(text(13, 27, 49), "Информация не введена !");
    EXPECT_EQ(CurrentTest.status, s);
    EXPECT_EQ(savedRecords(), 0u);
  }
}

TEST_F(SaveDialogsTest, AFailedSaveSaysSoAndKeepsTheResult) {
  writeFile(kResultsFileName, "not a results file");
  host.press(Enter);
  runToWait(saveResultsDialog);
  EXPECT_EQ(text(13, 22, 54), "Ошибка записи в файл kvtfio.dat !");
  EXPECT_EQ(text(14, 22, 54), "файл повреждён или чужой         ") << "the cause under it";
  EXPECT_EQ(attr(22, 13), 0xCF);
  // The hint line holds the hint alone, none of the question it replaced.
  EXPECT_EQ(text(23, 2, 79), "   Нажмите любую клавишу ..." + std::string(50, ' '));
  // The hint starts at column 5 and is 25 characters long, so it ends at column 29; the 50 cells
  // after it must lose the question's colours as well as its text.
  EXPECT_TRUE(allAttr(5, 23, 29, 23, 0x1E));
  EXPECT_TRUE(allAttr(30, 23, 79, 23, 0x10));
  EXPECT_EQ(CurrentTest.status, ResultStatus::Unsaved);
  EXPECT_EQ(readFile(kResultsFileName), "not a results file");
}

// A file that holds the most records the format can count is full, which
// the box says rather than a write error.
TEST_F(SaveDialogsTest, ASaveIntoAFullFileSaysItIsFull) {
  const std::string full = savedFile("Old", kMaxRecordCount);
  writeFile(kResultsFileName, full);
  host.press(Enter);
  runToWait(saveResultsDialog);
  EXPECT_EQ(text(13, 15, 61), "Файл kvtfio.dat заполнен: в нём 65535 записей !");
  EXPECT_EQ(CurrentTest.status, ResultStatus::Unsaved);
  EXPECT_EQ(readFile(kResultsFileName), full);
}

TEST_F(SaveDialogsTest, GuardScreen) {
  runToWait([] { confirmUnsavedResults(); });
  EXPECT_EQ(text(10, 23, 57), "┌─────────────────────────────────┐");
  EXPECT_EQ(attr(23, 10), 0x4F);
  EXPECT_EQ(text(11, 25, 48), "       В Н И М А Н И Е !");
  EXPECT_EQ(attr(32, 11), 0xCE);
  EXPECT_EQ(text(12, 25, 55), "Текущая информация не сохранена");
  EXPECT_EQ(attr(25, 12), 0x4E);
  EXPECT_EQ(text(13, 25, 55), std::string(31, ' '));
  EXPECT_EQ(text(14, 26, 54), " Не записывать    Записать   ");
  // Here the highlighted choice is Не записывать, so a bare Enter drops the result, unlike in the
  // save dialog.
  EXPECT_TRUE(allAttr(26, 14, 40, 14, 0x70));
  EXPECT_TRUE(allAttr(41, 14, 54, 14, 0x40));
  EXPECT_TRUE(allAttr(58, 11, 59, 16, 0x07));
  EXPECT_TRUE(allAttr(25, 16, 58, 16, 0x07));
}

TEST_F(SaveDialogsTest, GuardAnswers) {
  struct Case {
    const char* name;
    std::vector<KeyEvent> keys;
    int result;
    ResultStatus status;
    unsigned records;
  };
  // Right puts the bar on Записать before F1 and Esc, which shows that neither takes the
  // highlighted choice: F1 goes on without saving, Esc cancels and keeps the result.
  const Case cases[] = {
      {"Записать", {Right, Enter}, kGuardGoOn, ResultStatus::None, 1},
      {"Не записывать", {Enter}, kGuardGoOn, ResultStatus::None, 0},
      {"F1", {Right, F1}, kGuardGoOn, ResultStatus::None, 0},
      {"Esc", {Right, Esc}, kGuardCancelled, ResultStatus::Unsaved, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(kResultsFileName);
    CurrentTest.status = ResultStatus::Unsaved;
    restart(c.keys);
    // A pattern in place of a blank screen makes a cell that is not restored show up. As 13 is
    // odd, any 256 bytes in a row all differ; byte 20 gets 260 mod 256 = 4.
    for (int i = 0; i < kScreenBytes; ++i) textScreen().memory[i] = static_cast<uint8_t>(i * 13);
    auto before = textScreen().memory;
    EXPECT_EQ(confirmUnsavedResults(), c.result);
    EXPECT_EQ(CurrentTest.status, c.status);
    EXPECT_EQ(savedRecords(), c.records);
    EXPECT_TRUE(textScreen().memory == before) << "the screen is put back";
  }
}

TEST_F(SaveDialogsTest, LeavingWithAnUnsavedResultRunsTheGuard) {
  struct Case {
    const char* name;
    std::vector<KeyEvent> keys;
    unsigned records;
  };
  // In the second case Left reaches Выход, the first Enter picks it and the second takes the
  // guard's highlighted choice.
  const Case cases[] = {
      {"Esc, Записать", {Esc, Right, Enter}, 1},
      {"Выход, Не записывать", {Left, Enter, Enter}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(kResultsFileName);
    CurrentTest.status = ResultStatus::Unsaved;
    CurrentTest.personName = "\x9F\xAD";
    restart(c.keys);
    mainProgram();
    EXPECT_TRUE(host.done());
    EXPECT_EQ(savedRecords(), c.records);
  }
}

// Esc in the guard is no answer: the program goes on with the result still
// unsaved, and a later Esc and Записать write it.
TEST_F(SaveDialogsTest, EscInTheGuardWhenLeavingKeepsTheProgramAndTheResult) {
  // The first Esc leaves the menu and the second cancels the guard, so the checks run with the
  // menu back and the program still going.
  host.press({Esc, Esc}).then([this] {
    EXPECT_EQ(CurrentTest.status, ResultStatus::Unsaved);
    EXPECT_EQ(text(1, 3, 14), "Тестирование");
    EXPECT_EQ(savedRecords(), 0u);
  });
  host.press({Esc, Right, Enter});
  mainProgram();
  EXPECT_TRUE(host.done());
  EXPECT_EQ(CurrentTest.status, ResultStatus::None);
  EXPECT_EQ(savedRecords(), 1u);
}

TEST_F(SaveDialogsTest, LeavingWhenTheSaveFailsGoesBackToTheMenu) {
  writeFile(kResultsFileName, "damaged");
  host.press({Esc, Right, Enter}).then([this] {
    EXPECT_EQ(text(13, 22, 54), "Ошибка записи в файл kvtfio.dat !");
  });
  host.press(character(' '));
  // The failed save returns to the menu, which waits for a key, so mainProgram does not end here
  // as it does in the tests above.
  runToWait(mainProgram);
  EXPECT_EQ(CurrentTest.status, ResultStatus::Unsaved);
  EXPECT_EQ(text(1, 3, 14), "Тестирование");
  EXPECT_EQ(attr(1, 1), 0x5E);
}

}  // namespace
