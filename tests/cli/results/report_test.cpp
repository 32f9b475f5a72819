// vectorium-results report: one PDF of the chosen persons' report pages in
// file order and a summary page of the group, its counts and means as the
// records give them, ties said; --since and --until choose by date, for
// list and export too.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/results/handmade_files.h"
#include "cli/results/tool_run.h"
#include "support/pdf_probe.h"
#include "support/temp_dir.h"

namespace {

using std::string;
using Scores = std::array<uint8_t, 5>;

// In the order of Person::scores, spelled as the PDF prints them: the same index picks a score and
// its name in the summary rows and in rosterLine.
const char* const kScales[] = {"Природа", "Техника", "Человек", "Знаковая система",
                               "Художест. образ"};

// One record's content without month and year, which fileOf fixes. sex is 1 for мужской, 2 for
// женский; the checks count 0 as не указан.
struct Person {
  string name;
  uint8_t sex, day;
  Scores scores;
};

// Thirty persons tested in September 2026, one a day, each with one
// leading scale; every seventh has no sex given.
std::vector<Person> aClass() {
  std::vector<Person> people;
  for (int i = 0; i < 30; ++i) {
    Scores scores;
    // These stay within 0..5 and the leading score below is 6..8, so nobody in the class is tied.
    // For i = 4 the five are 4, 1, 4, 1, 4, and then the last becomes 7.
    for (int s = 0; s < 5; ++s) scores[s] = static_cast<uint8_t>((i * 7 + s * 3) % 6);
    scores[i % 5] = static_cast<uint8_t>(6 + i % 3);
    // The test for a seventh comes first, so i = 0, 7, 14, 21, 28 have none; of the rest odd i
    // gives 13 men and even i 12 women.
    uint8_t sex = i % 7 == 0 ? 0 : i % 2 ? 1 : 2;
    // Name, day and place in the file carry the same number. The date, number and name tests count
    // on it: record 10 is Ученик 10, tested on the 10th.
    people.push_back({"Ученик " + std::to_string(i + 1), sex, static_cast<uint8_t>(i + 1), scores});
  }
  return people;
}

// Puts everybody in September 2026, the records in the order of people, and after them the count,
// which has to match the number of records.
string fileOf(const std::vector<Person>& people) {
  string records;
  for (const Person& p : people) records += record(p.name, p.sex, p.day, 9, 26, p.scores);
  return fileHeader() + records + countBytes(static_cast<unsigned>(people.size()));
}

// Writes a figure as the summary prints it: 3.4 gives "3,40". It needs a point in snprintf's
// output, which the C locale a program starts in gives.
string decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  string s = text;
  s[s.find('.')] = ',';
  return s;
}

// The first page that holds text, from 1; 0 for none.
int pageHolding(const string& pdf, const string& text) {
  // Returns the first match only, so text should be something earlier pages don't hold, such as a
  // heading. Tests use it where tied persons' longer reports make the page number uncertain.
  for (int page = 1; page <= pdfPageCount(pdf); ++page)
    if (singleSpaced(pdfLayoutText(pdf, page)).find(text) != string::npos) return page;
  return 0;
}

// Gives each test a folder of its own with an interpretation file in it. Tests name files
// relatively and run the tool in dir.path(), so both must mean the same directory while a test
// runs.
class ReportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test's body from running, so no test here reports a failure
    // merely because the PDF readers are absent.
    if (!pdfToolsPresent()) GTEST_SKIP() << "poppler-utils is not installed (make deps)";
    std::filesystem::copy_file(INTERPRETATION_FILE, "kvttolk.dat");
  }
  TempDir dir;
};

// Compares the PDF with figures worked out here from the same records, not with stored text. Pages
// 1 to 30 are the persons, 31 the summary, 32 the roster.
TEST_F(ReportCommand, AClassIsAPageEachInFileOrderThenItsSummaryAsTheRecordsGiveIt) {
  const std::vector<Person> people = aClass();
  writeFile("kvtfio.dat", fileOf(people));
  ToolRun run = runTool(dir.path(), {"report", "class.pdf", "--title", "9 «Б», школа № 12"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // A page a person, the summary, and the roster's one page.
  ASSERT_EQ(pdfPageCount("class.pdf"), 32);
  EXPECT_EQ(pdfTitle("class.pdf"), "Vectorium: отчёт по группе (30 чел.)");
  for (int page = 1; page <= 30; ++page) {
    string text = singleSpaced(pdfLayoutText("class.pdf", page));
    const Person& p = people[page - 1];
    // The space after the name keeps "Ученик 1" from matching on the page of Ученик 12.
    EXPECT_NE(text.find(p.name + " "), string::npos) << page;
    char date[16];
    std::snprintf(date, sizeof date, "%02d.09.2026", p.day);
    EXPECT_NE(text.find(date), string::npos) << page;
    EXPECT_TRUE(text.starts_with("9 «Б», школа № 12 ")) << page << ": " << text;
    EXPECT_NE(text.find("Как читать результат"), string::npos) << page;
    // Numbering starts anew for each person; the summary and roster then share one of their own,
    // hence "1 из 2" on page 31.
    EXPECT_NE(text.find("Страница 1 из 1"), string::npos) << page;
  }

  // The summary's figures, from the records.
  int men = 0, women = 0, none = 0;
  // The braces matter: without them the arrays would start with indeterminate values, and the loop
  // only adds to them.
  std::array<double, 5> sum{}, squares{};
  std::array<int, 5> leaders{};
  for (const Person& p : people) {
    (p.sex == 1 ? men : p.sex == 2 ? women : none)++;
    // Every scale equal to the top counts as leading, so a tied person would add to several. In
    // this class each scale gets 6 leaders, since i % 5 goes round six times.
    uint8_t top = *std::max_element(p.scores.begin(), p.scores.end());
    for (int s = 0; s < 5; ++s) {
      sum[s] += p.scores[s];
      squares[s] += p.scores[s] * p.scores[s];
      if (p.scores[s] == top) ++leaders[s];
    }
  }
  string summary = singleSpaced(pdfLayoutText("class.pdf", 31));
  EXPECT_NE(summary.find("Сводка по группе 9 «Б», школа № 12"), string::npos) << summary;
  EXPECT_NE(summary.find("Даты тестирования: 01.09.2026 — 30.09.2026"), string::npos) << summary;
  EXPECT_NE(summary.find("Всего человек: 30"), string::npos) << summary;
  EXPECT_NE(summary.find("Пол: мужской — " + std::to_string(men) + ", женский — " +
                         std::to_string(women) + ", не указан — " + std::to_string(none)),
            string::npos)
      << summary;
  for (int s = 0; s < 5; ++s) {
    // The spread is over the whole group: it divides by 30, not 29. For Природа the sum is 102 and
    // the squares 518, so the mean is 3.4, the spread sqrt(17.267 - 11.56) = 2.389, and the row
    // reads "Природа 3,40 2,39".
    double mean = sum[s] / 30, spread = std::sqrt(squares[s] / 30 - mean * mean);
    string row = string(kScales[s]) + " " + decimal(mean) + " " + decimal(spread);
    EXPECT_NE(summary.find(row), string::npos) << row << " in " << summary;
    EXPECT_NE(summary.find(" " + std::to_string(leaders[s]) + " "), string::npos);
  }
  // The summary's sentence on tied persons: the class has none, as a leading score is at least 6
  // and the others at most 5.
  EXPECT_NE(summary.find("в этой группе таких нет"), string::npos) << summary;
  EXPECT_NE(summary.find("Страница 1 из 2"), string::npos) << summary;
}

// The roster's line of a person as pdftotext reads it back.
string rosterLine(int number, const Person& p) {
  // Builds the whole expected line: number, name, date, sex, five scores, leading scales. The
  // number is the place in the printed order, not the record's number in the file.
  char date[16];
  std::snprintf(date, sizeof date, "%02d.09.2026", p.day);
  string line = std::to_string(number) + " " + p.name + " " + date + " " +
                (p.sex == 1   ? "мужской"
                 : p.sex == 2 ? "женский"
                              : "не указан");
  for (uint8_t score : p.scores) line += " " + std::to_string(score);
  const uint8_t top = *std::max_element(p.scores.begin(), p.scores.end());
  string leading;
  // Counts the leading scales because a tie of all five is printed as a phrase in place of the
  // list. Scores 6, 6, 2, 3, 3 give "Природа, Техника"; 4, 4, 4, 4, 4 give "все пять поровну".
  int tied = 0;
  for (int s = 0; s < 5; ++s)
    if (p.scores[s] == top) {
      leading += (leading.empty() ? "" : ", ") + string(kScales[s]);
      ++tied;
    }
  return line + " " + (tied == 5 ? "все пять поровну" : leading);
}

// Runs the same 34 persons through both orders and looks for each expected line after the one
// before, so a missing, changed or misplaced line fails.
TEST_F(ReportCommand, TheRosterHasALineAPersonInFileOrderOrByName) {
  std::vector<Person> people = aClass();
  people.push_back({"Аксёнова Яна", 2, 30, {3, 3, 8, 3, 3}});  // the 31st: a second page
  people.push_back({"Аксенов Ян", 1, 29, {6, 6, 2, 3, 3}});
  people.push_back({"Ровнова Ия", 2, 28, {4, 4, 4, 4, 4}});  // leads on all five
  people.push_back({"ёжикова Ия", 2, 27, {6, 2, 6, 3, 3}});  // typed small, with ё
  writeFile("kvtfio.dat", fileOf(people));
  for (bool byName : {false, true}) {
    // The second round writes over the first round's class.pdf, which the tool refuses without
    // --force.
    std::vector<string> args = {"report", "class.pdf", "--force"};
    if (byName) args.insert(args.end(), {"--sort", "name"});
    ToolRun run = runTool(dir.path(), args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Points into people, so people must not grow or move while order is in use; only the pointers
    // are sorted.
    std::vector<const Person*> order;
    for (const Person& p : people) order.push_back(&p);
    // By name: Аксенов, Аксёнова, ёжикова (letter case and ё aside), Ровнова,
    // then Ученик 1, 10, 11, ..., 2, 20, ...
    if (byName) {
      std::stable_sort(order.begin(), order.end(),
                       [](const Person* a, const Person* b) { return a->name < b->name; });
      // In UTF-8 small ё starts with byte D1 and the capitals here with D0, so the byte sort
      // leaves ёжикова at the end. The rotation moves that one entry to index 2, behind the two
      // Акс- names, and shifts the others down by one.
      std::rotate(order.begin() + 2, order.end() - 1, order.end());  // ёжикова, last by bytes
    }
    // Looked up by heading, because the persons tied on several scales get more text and their
    // reports may run over a page.
    const int first = pageHolding("class.pdf", "Список группы");
    ASSERT_GT(first, 0);
    EXPECT_EQ(pdfPageCount("class.pdf"), first + 1) << "thirty lines a page";
    const string roster = singleSpaced(pdfLayoutText("class.pdf", first)) + " " +
                          singleSpaced(pdfLayoutText("class.pdf", first + 1));
    // Each search starts where the last match ended; that turns plain finds into a check of the
    // order.
    size_t at = 0;
    for (size_t i = 0; i < order.size(); ++i) {
      const string line = rosterLine(static_cast<int>(i + 1), *order[i]);
      size_t found = roster.find(line, at);
      ASSERT_NE(found, string::npos) << line << " after " << roster.substr(at, 200);
      at = found + line.size();
    }
    // The summary and the two roster pages are numbered together, so 34 persons make three.
    EXPECT_NE(roster.find("Страница 3 из 3"), string::npos) << roster;
    // A person's pages come in the roster's order.
    EXPECT_NE(singleSpaced(pdfLayoutText("class.pdf", 1)).find(order[0]->name), string::npos);
  }
}

// Each bad value must end with exit code 2 and leave no x.pdf behind, so the check has to come
// before the output is made.
TEST_F(ReportCommand, ATitleMustBeTextForAPage) {
  writeFile("kvtfio.dat", fileOf(aClass()));
  struct Case {
    std::vector<string> args;
    const char* says;
  };
  // 121 letters is one over the limit, and byte FF occurs nowhere in valid UTF-8.
  const Case cases[] = {
      {{"report", "x.pdf", "--title", "9\tБ"}, "управляющий символ"},
      {{"report", "x.pdf", "--title", "\xff"}, "текст --title не в UTF-8"},
      {{"report", "x.pdf", "--title", string(121, 'x')}, "длиннее 120 знаков"},
      {{"report", "x.pdf", "--sort", "date"}, "--sort: нужно file или name"},
  };
  for (const Case& c : cases) {
    ToolRun run = runTool(dir.path(), c.args);
    EXPECT_EQ(run.exitCode, 2) << c.says;
    EXPECT_NE(run.err.find(c.says), string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists("x.pdf")) << c.says;
  }
}

// Аз leads on two scales, Буки on one, Веди on three: 2 + 1 + 3 = 6 in the column for 3 persons, 2
// of them tied.
TEST_F(ReportCommand, TheSummarySaysThatATiedPersonCountsForEachTiedScale) {
  writeFile("kvtfio.dat", fileHeader() + record("Аз", 1, 1, 9, 26, {6, 6, 1, 2, 3}) +
                              record("Буки", 2, 2, 9, 26, {1, 2, 8, 3, 4}) +
                              record("Веди", 2, 3, 9, 26, {2, 5, 5, 5, 1}) + countBytes(3));
  ToolRun run = runTool(dir.path(), {"report", "ties.pdf"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  string summary = singleSpaced(pdfLayoutText("ties.pdf", pageHolding("ties.pdf", "Сводка")));
  EXPECT_NE(summary.find("Всего человек: 3"), string::npos) << summary;
  EXPECT_NE(summary.find("таких 2 чел., поэтому в столбце «Ведущая, чел.» всего 6 при 3 чел."),
            string::npos)
      << summary;
  // Each tied person's report holds every tied scale's text.
  string all = singleSpaced(pdfText("ties.pdf"));
  // Аз comes first and is the only one leading on Природа, so the first hit is in that report; the
  // texts are expected in the order of kScales.
  size_t nature = all.find("ЧЕЛОВЕК — ПРИРОДА"), technology = all.find("ЧЕЛОВЕК — ТЕХНИКА");
  EXPECT_NE(nature, string::npos);
  EXPECT_LT(nature, technology);
}

// Day and record number are equal in aClass, so the numbers listed show which dates were chosen.
// Both ends are included, and a date may be given as DD.MM.YYYY or YYYY-MM-DD.
TEST_F(ReportCommand, SinceAndUntilChooseByTheDateOfTesting) {
  writeFile("kvtfio.dat", fileOf(aClass()));
  ToolRun list = runTool(dir.path(), {"list", "--since", "10.09.2026", "--until", "2026-09-12"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  EXPECT_EQ(list.out.substr(0, 3), "10 ");
  EXPECT_NE(list.out.find("\n11 "), string::npos);
  EXPECT_NE(list.out.find("\n12 "), string::npos);
  // Three records and three line ends: list prints no heading here.
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 3) << list.out;

  ToolRun report = runTool(dir.path(), {"report", "late.pdf", "--since", "25.09.2026"});
  ASSERT_EQ(report.exitCode, 0) << report.err;
  // Days 25 to 30 are six persons on pages 1 to 6; the summary is page 7 and the roster page 8.
  ASSERT_EQ(pdfPageCount("late.pdf"), 8);
  string summary = singleSpaced(pdfLayoutText("late.pdf", 7));
  EXPECT_NE(summary.find("Отобраны записи с 25.09.2026"), string::npos) << summary;
  EXPECT_NE(summary.find("Всего человек: 6"), string::npos) << summary;

  ToolRun csv = runTool(dir.path(), {"export", "--csv", "early.csv", "--until", "02.09.2026"});
  ASSERT_EQ(csv.exitCode, 0) << csv.err;
  string table = readFile("early.csv");
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 3) << "the header and two records";
}

// A date the calendar lacks (the date field takes any day up to 31) is
// chosen and placed by its day as stored, and the summary's span ends there.
TEST_F(ReportCommand, ADateTheCalendarLacksEndsTheSummarysSpanByItsDay) {
  writeFile("kvtfio.dat", fileHeader() + record("Ученик 1", 1, 28, 2, 27, {8, 0, 0, 0, 0}) +
                              record("Ученик 2", 2, 31, 2, 27, {0, 8, 0, 0, 0}) +
                              record("Ученик 3", 2, 1, 3, 27, {0, 0, 8, 0, 0}) + countBytes(3));
  // The number and the date must both hold: record 2 exists, but its 31.02 is past the limit, so
  // nothing is left and the exit code is 1.
  ToolRun run = runTool(dir.path(), {"report", "end.pdf", "--until", "2027-02-28", "2"});
  EXPECT_EQ(run.exitCode, 1) << "31.02 lies after 28.02";
  run = runTool(dir.path(), {"report", "span.pdf", "1", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const string summary = singleSpaced(pdfText("span.pdf"));
  // The real date is printed with its full year, the impossible one as 31.02.27 with two digits.
  EXPECT_NE(summary.find("Даты тестирования: 28.02.2027 — 31.02.27"), string::npos) << summary;
}

// The numbers are given as 12, 3, 7 but the pages come as 3, 7, 12. Five pages are three persons,
// the summary and the roster.
TEST_F(ReportCommand, NumbersAndGrepChooseTooInFileOrder) {
  writeFile("kvtfio.dat", fileOf(aClass()));
  ToolRun run = runTool(dir.path(), {"report", "three.pdf", "12", "3", "7"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(pdfPageCount("three.pdf"), 5);
  EXPECT_NE(pdfLayoutText("three.pdf", 1).find("Ученик 3"), string::npos);
  EXPECT_NE(pdfLayoutText("three.pdf", 3).find("Ученик 12"), string::npos);
  // The small у finds Ученик, so letter case doesn't count, and the text may match just part of a
  // name.
  run = runTool(dir.path(), {"report", "grep.pdf", "--grep", "ученик 2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(pdfPageCount("grep.pdf"), 13);  // 2 and 20..29, the summary and the roster
}

// Exit code 2 marks a call that is wrong in itself, 1 a well-formed one that the records or files
// can't satisfy. x.pdf must not appear in either case.
TEST_F(ReportCommand, WrongCallsAndNothingChosenAreSaidAndWriteNothing) {
  writeFile("kvtfio.dat", fileOf(aClass()));
  struct Case {
    std::vector<string> args;
    int exitCode;
    const char* says;
  };
  // Numbers count from 1 and the file has 30 records, so 0 is a wrong call while 31 is merely
  // absent. 31.02.2026 is refused as an option though a record may hold such a day.
  const Case cases[] = {
      {{"report"}, 2, "нужно имя файла PDF"},
      {{"report", "x.pdf", "--since", "31.02.2026"}, 2, "--since: не дата: 31.02.2026"},
      {{"report", "x.pdf", "--until", "вчера"}, 2, "--until: не дата"},
      {{"report", "x.pdf", "--since", "02.09.2026", "--until", "01.09.2026"}, 2, "позже"},
      {{"report", "x.pdf", "--paper", "a3"}, 2, "--paper: нужно a4 или letter"},
      {{"report", "x.pdf", "0"}, 2, "не номер записи: 0"},
      {{"report", "x.pdf", "31"}, 1, "нет записи 31: в файле 30 записей"},
      {{"report", "x.pdf", "--grep", "Петров"}, 1, "ни одна запись не подходит"},
      {{"report", "x.pdf", "--grep", "Ω"}, 1, "ни одна запись не подходит"},  // no name holds it
      {{"report", "x.pdf", "--grep", "\xff"}, 2, "текст --grep не в UTF-8"},
      {{"report", "x.pdf", "--text", "нет.dat"}, 1, "нет файла толкований нет.dat"},
      {{"report", "x.pdf", "--text", "."}, 1, ". — не обычный файл"},
      {{"report", "kvtfio.dat", "--force"}, 1, "это сам файл результатов"},
      // Its interpretation input, named or the one beside the results, by
      // any name: never written over.
      {{"report", "kvttolk.dat", "--force"}, 1, "kvttolk.dat: это же входной файл"},
      {{"report", "link.pdf", "--force"}, 1, "link.pdf: это же входной файл"},
      {{"report", "mine.dat", "--text", "mine.dat", "--force"}, 1, "mine.dat: это же входной файл"},
  };
  std::filesystem::copy_file("kvttolk.dat", "mine.dat");
  // The link has another name but leads to the same file, so comparing names would not be enough
  // to protect the input.
  std::filesystem::create_symlink("kvttolk.dat", "link.pdf");
  // Taken before the runs and compared after them: a refusal that had already emptied the file
  // would show up here.
  const string text = readFile("kvttolk.dat");
  for (const Case& c : cases) {
    ToolRun run = runTool(dir.path(), c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back();
    EXPECT_NE(run.err.find(c.says), string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists("x.pdf")) << c.args.back();
  }
  EXPECT_EQ(readFile("kvttolk.dat"), text);
  EXPECT_EQ(readFile("mine.dat"), text);
}

// The refusal must leave the old content intact, not just fail; with --force the same call
// replaces it by three pages: person, summary, roster.
TEST_F(ReportCommand, AnExistingFileIsKeptUnlessForced) {
  writeFile("kvtfio.dat", fileOf(aClass()));
  writeFile("class.pdf", "mine");
  ToolRun run = runTool(dir.path(), {"report", "class.pdf", "1"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_FALSE(run.err.empty());
  EXPECT_EQ(readFile("class.pdf"), "mine");
  run = runTool(dir.path(), {"report", "class.pdf", "1", "--force"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(pdfPageCount("class.pdf"), 3);
}

TEST_F(ReportCommand, WithoutAnInterpretationFileTheReportSaysSoAndHasTheRest) {
  // Undoes the copy made in SetUp. The lack is no failure: the exit code stays 0, and both stderr
  // and the PDF tell of it.
  std::filesystem::remove("kvttolk.dat");
  writeFile("kvtfio.dat", fileOf(aClass()));
  ToolRun run = runTool(dir.path(), {"report", "bare.pdf", "1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("нет файла толкований"), string::npos) << run.err;
  string text = singleSpaced(pdfText("bare.pdf"));
  EXPECT_NE(text.find("Ученик 1"), string::npos);
  EXPECT_NE(text.find("Толкование не напечатано: нет файла толкований ./kvttolk.dat."),
            string::npos)
      << text;
}

}  // namespace
