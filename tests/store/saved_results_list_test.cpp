#include "store/saved_results_list.h"

#include <functional>

#include "model/results_file_format.h"
#include "model/test_record.h"
#include "platform/keyboard/keys.h"
#include "platform/text/cp866.h"
#include "platform/time/running_clock.h"
#include "support/key_names.h"
#include "support/pc_test.h"
#include "support/temp_dir.h"

namespace {

using namespace keys;
using Scores = std::array<uint8_t, kScaleCount>;

struct Entry {
  std::string name;
  Scores scores;
};

// A results file put together byte by byte, the way any writer of the
// format would, independent of our writer.
std::string fileOf(const std::vector<Entry>& entries) {
  // The resize settles this part at 58 bytes whatever the text's length, and the byte added next
  // brings the header to 59.
  std::string f = std::string(1, 5) + "header of the scale names, 59 bytes long in all .........";
  f.resize(58, '.');
  f += '\x08';
  for (const Entry& e : entries) {
    f += e.name;
    f += '\0';
    f += "\x02\x1F\x0C\x63";  // sex, day, month, year
    for (uint8_t s : e.scores) f += static_cast<char>(s);
  }
  // The count ends the file, low byte first, so 20 entries give 0x14 0x00.
  f += static_cast<char>(entries.size() & 0xFF);
  f += static_cast<char>(entries.size() >> 8);
  return f;
}

class SavedResultsListTest : public PcTest {
 protected:
  TempDir dir;
};

TEST_F(SavedResultsListTest, ScreenAndAOneRowList) {
  writeFile(kResultsFileName, fileOf({{"\x9F\xAD", {3, 5, 8, 2, 0}}}));
  // No keys are scripted, so the list is left at its first wait with its screen still up.
  runToWait(loadSavedResult);
  EXPECT_EQ(text(4, 25, 53), "Список прошедших тестирование");
  EXPECT_EQ(attr(25, 4), 0x1E);
  EXPECT_EQ(text(23, 5, 59), "ESC - для выхода   Enter - для ввода   ↑ ↓ - для выбора");
  EXPECT_EQ(text(6, 10, 15), "┌────┐");
  EXPECT_EQ(text(7, 10, 15), "│ Ян │");
  EXPECT_EQ(text(8, 10, 15), "└────┘");
  EXPECT_EQ(attr(12, 7), 0x30);
  EXPECT_EQ(attr(11, 7), 0x77);
  EXPECT_EQ(attr(16, 7), 0x07);  // shadow

  restart({Enter});
  loadSavedResult();
  EXPECT_EQ(CurrentTest.status, ResultStatus::Loaded);
  EXPECT_EQ(*CurrentTest.personName, "\x9F\xAD");
  EXPECT_EQ(CurrentTest.scores, (Scores{3, 5, 8, 2, 0}));
  // The date and the sex come with it, for the report that prints them.
  EXPECT_EQ(CurrentTest.sex, 2);
  EXPECT_EQ(CurrentTest.testDate.day, 31);
  EXPECT_EQ(CurrentTest.testDate.month, 12);
  EXPECT_EQ(CurrentTest.testDate.year, 99);
}

TEST_F(SavedResultsListTest, TwentyRecordsListThirteenRowsAndEndReachesTheLast) {
  std::vector<Entry> entries;
  for (int i = 1; i <= 20; ++i)
    entries.push_back({"Name" + std::to_string(i), {uint8_t(i % 9), 1, 2, 3, 4}});
  writeFile(kResultsFileName, fileOf(entries));
  host.press(End);
  runToWait(loadSavedResult);
  EXPECT_EQ(text(20, 10, 10), "└");
  // Rows 7 to 19 show 13 names; with the last of 20 at the bottom, the top one is 20 - 13 + 1 = 8.
  EXPECT_EQ(text(7, 12, 17), "Name8 ");
  EXPECT_EQ(text(19, 12, 17), "Name20");
  EXPECT_EQ(attr(12, 19), 0x30);

  restart({End, Enter});
  loadSavedResult();
  EXPECT_EQ(*CurrentTest.personName, "Name20");
  EXPECT_EQ(CurrentTest.scores[0], 20 % 9);
}

TEST_F(SavedResultsListTest, EachOfTwoEqualNamesRestoresItsOwnScores) {
  writeFile(kResultsFileName, fileOf({{"Same", {1, 1, 1, 1, 1}}, {"Same", {2, 2, 2, 2, 2}}}));
  // The names cannot tell the two records apart, so the scores must: Enter alone picks the first,
  // Down and Enter the second.
  for (int pick : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "record " << pick);
    restart(pick == 1 ? std::vector<KeyEvent>{Enter} : std::vector<KeyEvent>{Down, Enter});
    loadSavedResult();
    EXPECT_EQ(CurrentTest.scores,
              (Scores{uint8_t(pick), uint8_t(pick), uint8_t(pick), uint8_t(pick), uint8_t(pick)}));
  }
}

TEST_F(SavedResultsListTest, LeavingWithoutAChoiceChangesNothing) {
  writeFile(kResultsFileName, fileOf({{"New", {8, 8, 2, 1, 1}}}));
  for (KeyEvent leave : {Esc, F1}) {
    SCOPED_TRACE(keyName(leave));
    CurrentTest.personName = "Earlier";
    CurrentTest.scores = {1, 2, 3, 4, 5};
    CurrentTest.status = ResultStatus::Loaded;
    // One key is all the script holds, so a second wait would throw out of the call and fail the
    // test.
    restart({leave});
    loadSavedResult();
    EXPECT_EQ(CurrentTest.status, ResultStatus::Loaded);
    EXPECT_EQ(*CurrentTest.personName, "Earlier");
    EXPECT_EQ(CurrentTest.scores, (Scores{1, 2, 3, 4, 5}));
  }
}

TEST_F(SavedResultsListTest, AMissingFileIsSilentAndADamagedOneIsSaidSo) {
  restart({});
  loadSavedResult();  // no key is awaited
  EXPECT_EQ(host.waits(), 0);

  // These are bytes with no valid layout, a header with a count of 0, a record followed by one
  // count byte instead of two, and a name that no NUL ends. The third starts as 59 + 11 + 2 = 72
  // bytes and is cut to 70, just where its count began.
  const std::string damaged[] = {std::string(60, 'x'), fileOf({}),
                                 fileOf({{"A", {1, 1, 1, 1, 1}}}).substr(0, 70) + "\x01",
                                 std::string(59, 'h') + "no nul here at all" + "\x01\x00"};
  for (const std::string& f : damaged) {
    SCOPED_TRACE(testing::PrintToString(f));
    writeFile(kResultsFileName, f);
    restart({});
    runToWait(loadSavedResult);
    EXPECT_EQ(text(13, 25, 51), "Файл kvtfio.dat повреждён !");
    EXPECT_EQ(CurrentTest.status, ResultStatus::None);
  }
}

TEST_F(SavedResultsListTest, ALongNameIsShownCutAndRestoredWhole) {
  // At 100 characters the name is wider than the 80-column screen, so the cut made for display
  // must not reach the name that is restored.
  std::string longName(100, 'w');
  writeFile(kResultsFileName, fileOf({{longName, {1, 2, 3, 4, 5}}, {"b", {0, 0, 0, 0, 0}}}));
  host.press(Enter);
  loadSavedResult();
  EXPECT_EQ(text(6, 80, 80), "┐");  // the box reaches the screen's edge
  EXPECT_EQ(*CurrentTest.personName, longName);
}

// Typed letters find a name in a long list, folded as the results tool's
// --grep folds it; letters a second apart start afresh.
TEST_F(SavedResultsListTest, TypedLettersMoveTheBarToTheNameThatBeginsWithThem) {
  std::vector<Entry> entries;
  for (int i = 1; i <= 300; ++i) entries.push_back({"Name" + std::to_string(i), {1, 1, 1, 1, 1}});
  entries[9].name = "Иванов Иван"_cp866;
  entries[13].name = "Юдин Олег"_cp866;                       // the first below the first page
  entries[149].name = utf8ToCp866Lossy("Sid\u043Er\u043Ev");  // as the program stores "Sidorov"
  entries[249].name = "Семёнов Пётр"_cp866;
  entries[259].name = "Семенова Анна"_cp866;
  entries[279].name = "иванова мария"_cp866;
  entries[294].name = "Яковлев Ян"_cp866;  // on the last page
  writeFile(kResultsFileName, fileOf(entries));

  struct Case {
    const char* what;
    std::function<void(ScriptedHost&)> keys;
    const char* chosen;  // UTF-8
  } cases[] = {
      {"ё typed as е, in capitals", [](ScriptedHost& h) { h.type("СЕМЕН"_cp866); }, "Семёнов Пётр"},
      {"the longer beginning", [](ScriptedHost& h) { h.type("семенова"_cp866); }, "Семенова Анна"},
      {"Backspace takes a letter back",
       [](ScriptedHost& h) { h.type("семенова"_cp866).press(Backspace); }, "Семёнов Пётр"},
      {"Backspace to nothing: where the bar stood",
       [](ScriptedHost& h) { h.press(Down).type("с"_cp866).press({Backspace}); }, "Name2"},
      {"Latin look-alikes", [](ScriptedHost& h) { h.type("sido"); }, "Sid\u043Er\u043Ev"},
      {"within a second the letters add up, and no name begins with ивив",
       [](ScriptedHost& h) { h.type("ив"_cp866).then([] { moveClockOn(900); }).type("ив"_cp866); },
       "Иванов Иван"},
      {"exactly a second apart the letters still add up",
       [](ScriptedHost& h) { h.type("ив"_cp866).then([] { moveClockOn(1000); }).type("ив"_cp866); },
       "Иванов Иван"},
      {"a second later a new beginning, from the next name",
       [](ScriptedHost& h) { h.type("ив"_cp866).then([] { moveClockOn(1001); }).type("ив"_cp866); },
       "иванова мария"},
      {"round past the end to the top",
       [](ScriptedHost& h) {
         h.type("иванова"_cp866).then([] { moveClockOn(1500); }).type("и"_cp866);
       },
       "Иванов Иван"},
      {"a letter no name begins with", [](ScriptedHost& h) { h.type("щ"_cp866); }, "Name1"},
      {"the moving keys as before",
       [](ScriptedHost& h) {
         h.type("сем"_cp866).press({Down, Down});
       },
       "Name252"},
      {"Home too", [](ScriptedHost& h) { h.type("сем"_cp866).press(Home); }, "Name1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart({});
    c.keys(host);
    host.press(Enter);
    resetCurrentTest();
    loadSavedResult();
    EXPECT_EQ(cp866ToUtf8(CurrentTest.personName.value_or("(none)")), c.chosen);
  }

  // On the screen: the page that starts with the name found, its bar on it,
  // and the rest of the screen as before.
  restart({});
  host.type("сем"_cp866);
  runToWait(loadSavedResult);
  EXPECT_EQ(text(7, 12, 23), "Семёнов Пётр");
  EXPECT_EQ(attr(12, 7), 0x30);
  EXPECT_EQ(text(8, 12, 18), "Name251");
  EXPECT_EQ(attr(12, 8), 0x70);
  EXPECT_EQ(text(23, 5, 59), "ESC - для выхода   Enter - для ввода   ↑ ↓ - для выбора");

  // A name just below the page starts the next page; one on the last page
  // shows the last page whole, the bar on its row.
  struct Page {
    const char* typed;  // CP866
    const char* firstRow;
    const char* lastRow;
    int barRow;
  } pages[] = {
      {"ю"_cp866, "Юдин Олег", "Name26 ", 7},
      {"я"_cp866, "Name288", "Name300", 14},
  };
  for (const Page& p : pages) {
    SCOPED_TRACE(p.firstRow);
    restart({});
    host.type(p.typed);
    runToWait(loadSavedResult);
    EXPECT_EQ(text(7, 12, 11 + static_cast<int>(utf8ToCp866Lossy(p.firstRow).size())), p.firstRow);
    EXPECT_EQ(text(19, 12, 18), p.lastRow);
    EXPECT_EQ(attr(12, p.barRow), 0x30);
  }
}

TEST_F(SavedResultsListTest, AnUnsavedResultIsGuardedFirst) {
  writeFile(kResultsFileName, fileOf({{"Old", {1, 1, 1, 1, 1}}}));
  CurrentTest.personName = "Fresh";
  CurrentTest.scores = {9, 9, 9, 9, 9};
  CurrentTest.status = ResultStatus::Unsaved;
  host.press(Esc);  // in the guard
  loadSavedResult();
  EXPECT_EQ(CurrentTest.status, ResultStatus::Unsaved);
  EXPECT_EQ(text(4, 25, 30), std::string(6, ' '));  // the list's screen never came

  // Записать: the fresh record is in the list that follows.
  restart({Right, Enter, End, Enter});
  // The result is still unsaved here, so the keys serve two screens: Right and Enter answer the
  // guard, then End and Enter pick the last row, where the new record stands after "Old".
  loadSavedResult();
  EXPECT_EQ(CurrentTest.status, ResultStatus::Loaded);
  EXPECT_EQ(*CurrentTest.personName, "Fresh");
  EXPECT_EQ(CurrentTest.scores, (Scores{9, 9, 9, 9, 9}));
}

}  // namespace

// Records that check calls unsound (no test gives these scores, no key types
// these names) are listed and restored as the file holds them.
TEST_F(SavedResultsListTest, RecordsCheckCallsUnsoundAreRestoredAsStored) {
  const std::vector<Entry> entries = {{"\x8E\xAB\xEF", {9, 3, 3, 3, 2}},        // Оля, a 9
                                      {"\x9F\xAD", {3, 5, 8, 2, 0}},            // a sum of 18
                                      {std::string(60, 'A'), {4, 4, 4, 4, 4}},  // 60 characters
                                      {"\x9F\x07\xAD", {8, 8, 2, 1, 1}}};       // a bell in it
  writeFile(kResultsFileName, fileOf(entries));
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    std::vector<KeyEvent> keys(i, Down);
    keys.push_back(Enter);
    restart(keys);
    loadSavedResult();
    EXPECT_EQ(CurrentTest.status, ResultStatus::Loaded);
    EXPECT_EQ(*CurrentTest.personName, entries[i].name);
    EXPECT_EQ(CurrentTest.scores, entries[i].scores);
  }
}
