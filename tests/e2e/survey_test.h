#pragma once
// Fixture for tests that go through a test entry: Тестирование → Бланк, the
// personal data, the answer sheet. Each step waits for the screen it leads
// to and fails with what the terminal showed instead.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "e2e_test.h"

class SurveyTest : public E2eTest {
 protected:
  using Result = ::testing::AssertionResult;

  // Тестирование's two ways in: the questions one by one, or the sheet.
  enum class Entry { Survey = 1, Sheet = 2 };

  // From the program's start to the date field, which must offer today.
  // `date` gets the date as shown, dd.mm.yy.
  Result openPersonalData(std::string& date, Entry entry = Entry::Sheet);
  // The same from the main screen with the bar on Тестирование.
  Result openFromMenu(std::string& date, Entry entry);
  // Enter on the date shown; the name question opens.
  Result acceptDate(const std::string& date);
  // Types `typed` as text; the field must then show `shown`. Enter.
  Result enterName(const std::string& date, const std::string& typed, const std::string& shown);
  // Item 1 (Мужской) or 2 (Женский) on the sex bar; the answer sheet opens,
  // or the screen given.
  Result chooseSex(int sex);
  Result chooseSex(int sex, const ModelScreen& next);
  // Space on question 1, then Esc: back on the main menu with a result.
  Result flipFirstAnswerAndLeave();
  // All of the above: an unsaved result, answers all A bar question 1.
  Result makeResult(const std::string& typedName, int sex, std::string& date);
  // The interpretation file beside the program and a result for Иванов Иван
  // (question 1 on B, all else on A), then Печать's menu on item.
  Result openPrintMenu(int item = 1);
  // From the main menu on Тестирование: Запись, which must show this result,
  // and Да; back on the main menu with the bar on Запись.
  Result saveFromMenu(const std::string& name, const std::array<int, 5>& scores);
  // From question 1 of a fresh sheet: these answers ('A' or 'B', 20 of
  // them), Space on each B and Right between; Esc, back on the main menu.
  Result fillAnswerSheet(const std::string& answers);

  // Until the cursor is shown at (col, row).
  Result waitForCursor(int col, int row);
  // Until the program has ended.
  Result waitForExit();

  // kvtfio.dat in the program's folder; empty when there is none.
  std::vector<uint8_t> resultsFile() const;
  // What kvtfio.dat must hold after saving these records, in order.
  struct Record {
    std::string name;  // UTF-8
    int sex;
    std::string date;  // dd.mm.yy
    std::vector<uint8_t> scores;
  };
  static std::vector<uint8_t> expectedFile(const std::vector<Record>& records);
  // Writes kvtfio.dat holding these records into the program's folder.
  void writeResultsFile(const std::vector<Record>& records);
};
