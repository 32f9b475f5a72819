/*
 * Plays a user at the keyboard: the steps send keys through tmux and wait for the screen these
 * lead to before the next key goes out. Each step expects to begin where the one before ended:
 * personal data, date, name, sex, answers, then back to the main menu. A failed wait is returned
 * at once, so the first wrong screen is the one reported. The date read from the screen is handed
 * on through the steps, and the results file is checked byte for byte against one built here.
 */
#include "survey_test.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "cp866_bytes.h"
#include "platform/text/utf8.h"
#include "print_screens.h"
#include "support/main_menu_screens.h"
#include "survey_screens.h"

namespace {

constexpr DepthSetup kDepth = kDepthSetups[0];

std::string localDate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%d.%m.%y", &local);
  return text;
}

}  // namespace

SurveyTest::Result SurveyTest::openPersonalData(std::string& date, Entry entry) {
  startProgram(kDepth);
  if (Result r = waitForScreen(mainScreen(1)); !r) return r;
  return openFromMenu(date, entry);
}

// Needs the main menu with item 1 current, since the first Enter is expected to open
// Тестирование's list.
SurveyTest::Result SurveyTest::openFromMenu(std::string& date, Entry entry) {
  // Read on both sides of the choice, so that a midnight between is no fault.
  const std::string before = localDate();
  tmux->sendKeys({"Enter"});
  if (Result r = waitForScreen(testingMenu(1)); !r) return r;
  if (entry == Entry::Sheet) tmux->sendKeys({"Down"});
  tmux->sendKeys({"Enter"});
  Result shown = waitUntil([&](const TermScreen& s) -> std::string {
    std::string d = s.text(36, 7, 8);
    if (d != before && d != localDate()) return "the date field shows '" + d + "', not today";
    // The date has passed the check above, so it is put into the model and only the rest of the
    // screen can still differ.
    return differences(s, dateField(d), depth_.depth);
  });
  if (!shown) return shown;
  // Callers go on with the date the program showed, not the clock's, so a day that changes later
  // does not upset their expectations.
  date = seen_.text(36, 7, 8);
  // The cursor waits after the date, shown.
  return waitForCursor(44, 7);
}

SurveyTest::Result SurveyTest::acceptDate(const std::string& date) {
  tmux->sendKeys({"Enter"});
  return waitForScreen(nameField(date, ""));
}

// `shown` differs from `typed` where the field does not take every key; both the screen and the
// cursor are checked against `shown`.
SurveyTest::Result SurveyTest::enterName(const std::string& date, const std::string& typed,
                                         const std::string& shown) {
  tmux->sendText(typed);
  if (Result r = waitForScreen(nameField(date, shown)); !r) return r;
  // The cursor after the last letter: nothing dropped took a cell.
  int letters = static_cast<int>(utf8ToU32(shown).size());
  // The field's text starts at column 12, so the 11 letters of "Иванов Иван" put the cursor at
  // column 23.
  if (Result r = waitForCursor(12 + letters, 14); !r) return r;
  tmux->sendKeys({"Enter"});
  return waitForScreen(sexBar(1));
}

SurveyTest::Result SurveyTest::chooseSex(int sex) {
  return chooseSex(sex, answerSheet(std::string(20, 'A'), 1));
}

// The bar opens on item 1, so only 2 needs a move. `next` is the screen that Enter must lead to,
// which depends on the entry chosen in the menu.
SurveyTest::Result SurveyTest::chooseSex(int sex, const ModelScreen& next) {
  if (sex == 2) {
    tmux->sendKeys({"Right"});
    if (Result r = waitForScreen(sexBar(2)); !r) return r;
  }
  tmux->sendKeys({"Enter"});
  return waitForScreen(next);
}

// Expects an untouched sheet, all A with the cursor on question 1. The single B makes the result
// that SaveAndRestore sees scored as 5, 5, 4, 2, 4.
SurveyTest::Result SurveyTest::flipFirstAnswerAndLeave() {
  tmux->sendKeys({"Space"});
  if (Result r = waitForScreen(answerSheet("B" + std::string(19, 'A'), 1)); !r) return r;
  tmux->sendKeys({"Escape"});
  return waitForScreen(mainScreen(1));
}

SurveyTest::Result SurveyTest::saveFromMenu(const std::string& name,
                                            const std::array<int, 5>& scores) {
  // From item 1 the menu wraps round to 7 and then 6, so this must start on item 1; it ends on
  // item 6.
  tmux->sendKeys({"Left", "Left", "Enter"});
  if (Result r = waitForScreen(saveDialog(name, scores)); !r) return r;
  tmux->sendKeys({"Enter"});
  return waitForScreen(mainScreen(6));
}

// Starts from a sheet of all A with the cursor on question 1, and `answers` must hold 20 letters.
// `shown` follows what has been flipped so far: a first answer B sends Space and Right, and the
// sheet must then show one B with the cursor on 2.
SurveyTest::Result SurveyTest::fillAnswerSheet(const std::string& answers) {
  std::string shown(20, 'A');
  for (int q = 1; q <= 20; ++q) {
    std::vector<std::string> keys;
    if (answers[q - 1] == 'B') {
      keys.push_back("Space");
      shown[q - 1] = 'B';
    }
    if (q < 20) keys.push_back("Right");
    // Happens only on question 20 with answer A, where there is nothing to flip and nowhere to
    // move.
    if (keys.empty()) continue;
    tmux->sendKeys(keys);
    if (Result r = waitForScreen(answerSheet(shown, q < 20 ? q + 1 : 20)); !r)
      return r << "on question " << q;
  }
  tmux->sendKeys({"Escape"});
  return waitForScreen(mainScreen(1));
}

// The typed name is also what the field must show, so it may hold only letters the field takes
// unchanged. Capitals can still be added later: "иванов иван" appears as "Иванов Иван" in the save
// dialog.
SurveyTest::Result SurveyTest::makeResult(const std::string& typedName, int sex,
                                          std::string& date) {
  if (Result r = openPersonalData(date); !r) return r;
  if (Result r = acceptDate(date); !r) return r;
  if (Result r = enterName(date, typedName, typedName); !r) return r;
  if (Result r = chooseSex(sex); !r) return r;
  return flipFirstAnswerAndLeave();
}

SurveyTest::Result SurveyTest::openPrintMenu(int item) {
  // Copied before makeResult starts the program, so the file is there from its first moment.
  // copy_file throws if the target exists, so this can run once per folder.
  std::filesystem::copy_file(INTERPRETATION_FILE, folder_ / "kvttolk.dat");
  std::string date;
  if (Result r = makeResult("Иванов Иван", 1, date); !r) return r;
  tmux->sendKeys({"Right", "Right", "Right", "Right"});
  if (Result r = waitForScreen(mainScreen(5)); !r) return r;
  tmux->sendKeys({"Enter"});
  if (Result r = waitForScreen(printMenu(1)); !r) return r;
  for (int i = 1; i < item; ++i) tmux->sendKeys({"Down"});
  return waitForScreen(printMenu(item));
}

SurveyTest::Result SurveyTest::waitForCursor(int col, int row) {
  // tmux counts cells from 0 and the tests from 1: column 44, row 7 becomes "1 43,6", the leading
  // 1 meaning that the cursor is visible.
  const std::string want = "1 " + std::to_string(col - 1) + "," + std::to_string(row - 1);
  return waitUntil([&](const TermScreen&) -> std::string {
    std::string seen = tmux->query("#{cursor_flag} #{cursor_x},#{cursor_y}");
    return seen == want ? "" : "cursor (shown, x,y from 0) " + seen + ", not " + want;
  });
}

SurveyTest::Result SurveyTest::waitForExit() {
  return waitUntil([&](const TermScreen&) -> std::string {
    // tmux can answer this only if the pane outlives its program, as with remain-on-exit.
    return tmux->query("#{pane_dead}") == "1" ? "" : "the program is still running";
  });
}

// A file that does not exist reads as empty, not as an error.
std::vector<uint8_t> SurveyTest::resultsFile() const {
  std::ifstream in(folder_ / "kvtfio.dat", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> SurveyTest::expectedFile(const std::vector<Record>& records) {
  // The scale count, the five names each with its NUL, the highest score.
  std::vector<uint8_t> file = {5};
  for (const char* scale :
       {"Природа", "Техника", "Человек", "Знаковая система", "Художест. образ"}) {
    std::vector<uint8_t> bytes = cp866Bytes(scale);
    file.insert(file.end(), bytes.begin(), bytes.end());
    file.push_back(0);
  }
  file.push_back(8);
  for (const Record& r : records) {
    std::vector<uint8_t> name = cp866Bytes(r.name);
    file.insert(file.end(), name.begin(), name.end());
    file.push_back(0);
    file.push_back(static_cast<uint8_t>(r.sex));
    // The date is dd.mm.yy, its parts at 0, 3 and 6: "07.03.25" becomes the bytes 7, 3, 25.
    for (int part = 0; part < 3; ++part)
      file.push_back(static_cast<uint8_t>(std::stoi(r.date.substr(3 * part, 2))));
    file.insert(file.end(), r.scores.begin(), r.scores.end());
  }
  // The record count closes the file in two bytes, low one first: 300 is written as 44, 1.
  file.push_back(static_cast<uint8_t>(records.size() & 0xFF));
  file.push_back(static_cast<uint8_t>(records.size() >> 8));
  return file;
}

void SurveyTest::writeResultsFile(const std::vector<Record>& records) {
  std::vector<uint8_t> file = expectedFile(records);
  // Replaces any earlier file; the temporary stream closes at the end of the statement, so the
  // bytes are written out before a program started next reads them.
  std::ofstream(folder_ / "kvtfio.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}
