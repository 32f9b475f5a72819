// The exports read back as a spreadsheet reads them give the records
// exactly: the CSV through Python's csv module, the workbook through
// openpyxl.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <random>

#include "cli/results/handmade_files.h"
#include "cli/results/tool_run.h"
#include "support/temp_dir.h"
#include "support/test_seed.h"

namespace {

// Each record tries something of its own. The first has one leading scale, the second ties on all
// five. The third has a name that looks like a formula and a leap day in year 0, which must come
// out as 2000, as 26 must come out as 2026 and 95 as 1995. The fourth has a leading minus, a
// semicolon and quotes in the name, and a date that does not exist.
const std::string kRecords = record("Ян", 1, 5, 6, 95, {3, 5, 8, 2, 0}) +
                             record("Семёнова-Щукина Ё.", 2, 1, 9, 26, {4, 4, 4, 4, 4}) +
                             record("=HYPERLINK(\"x\";1)", 1, 29, 2, 0, {8, 8, 0, 2, 2}) +
                             record("-Петров; \"Пётр\"", 1, 31, 2, 95, {0, 0, 8, 8, 4});
const std::string kFile = fileHeader() + kRecords + countBytes(4);

// The rows as fields joined by US, a line each.
std::string lines(const std::vector<std::vector<std::string>>& rows) {
  // The separator is a control character because the names hold semicolons, quotes and spaces, and
  // the leading scales hold commas; a printable one could make two different rows look alike. The
  // read-back scripts must print their rows in this same form.
  std::string out;
  for (const auto& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) out += (i ? "\x1f" : "") + row[i];
    out += "\n";
  }
  return out;
}

// The five scales stand in the order of the last five numbers of a record. The CSV test compares
// this row as it is, the workbook test with a type mark before each title.
const std::vector<std::string> kHeader = {"№",
                                          "Дата",
                                          "Фамилия, имя",
                                          "Пол",
                                          "Природа",
                                          "Техника",
                                          "Человек",
                                          "Знаковая система",
                                          "Художест. образ",
                                          "Ведущая шкала"};

TEST(ExportTest, CsvReadBackByPythonGivesTheRecordsExactly) {
  TempDir dir;
  writeFile("kvtfio.dat", kFile);
  ToolRun run = runTool(dir.path(), {"export", "--csv", "out.csv"});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const std::string csv = readFile("out.csv");
  // These three bytes are the UTF-8 byte-order mark, by which a spreadsheet can tell the encoding
  // of the Cyrillic text.
  EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBF")) << "no byte-order mark";
  EXPECT_TRUE(csv.ends_with("\r\n"));
  size_t bare = 0;
  // Counts the line feeds without a carriage return before them. No name here holds a line break,
  // so each one ends a row. The test for i == 0 comes first to keep csv[i - 1] inside the string.
  for (size_t i = 0; i < csv.size(); ++i) bare += csv[i] == '\n' && (i == 0 || csv[i - 1] != '\r');
  EXPECT_EQ(bare, 0u) << "a line ends without CR";

  ToolRun read = runProgram(SYSTEM_PYTHON3, {READ_BACK_SCRIPTS "/read_csv.py", "out.csv"});
  ASSERT_EQ(read.exitCode, 0) << read.err;
  // The apostrophe before the names of records 3 and 4 is part of the field and survives the
  // reading; the quotes and doubled quotes of the CSV itself do not.
  EXPECT_EQ(read.out, lines({kHeader,
                             {"1", "05.06.1995", "Ян", "м", "3", "5", "8", "2", "0", "Человек"},
                             {"2", "01.09.2026", "Семёнова-Щукина Ё.", "ж", "4", "4", "4", "4", "4",
                              "Природа, Техника, Человек, Знаковая система, Художест. образ"},
                             {"3", "29.02.2000", "'=HYPERLINK(\"x\";1)", "м", "8", "8", "0", "2",
                              "2", "Природа, Техника"},
                             // A day the calendar lacks stays as the file holds it.
                             {"4", "31.02.95", "'-Петров; \"Пётр\"", "м", "0", "0", "8", "8", "4",
                              "Человек, Знаковая система"}}));
}

// The summary's rows as wide as its note: empty cells after each row's own.
std::vector<std::vector<std::string>> sixWide(std::vector<std::vector<std::string>> rows) {
  for (auto& row : rows) row.resize(6, "-:");
  return rows;
}

TEST(ExportTest, XlsxReadBackGivesTheSameRowsWithDatesAndNumbersAndASummary) {
  TempDir dir;
  writeFile("kvtfio.dat", kFile);
  ToolRun run = runTool(dir.path(), {"export", "--xlsx", "out.xlsx"});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  ToolRun read = runProgram(SYSTEM_PYTHON3, {READ_BACK_SCRIPTS "/read_xlsx.py", "out.xlsx"});
  ASSERT_EQ(read.exitCode, 0) << read.err;
  std::vector<std::string> header;
  for (const std::string& h : kHeader) header.push_back("s:" + h);
  EXPECT_EQ(read.out, "# Результаты A2 0\n" +
                          lines({header,
                                 {"n:1", "d:1995-06-05", "s:Ян", "s:м", "n:3", "n:5", "n:8", "n:2",
                                  "n:0", "s:Человек"},
                                 {"n:2", "d:2026-09-01", "s:Семёнова-Щукина Ё.", "s:ж", "n:4",
                                  "n:4", "n:4", "n:4", "n:4",
                                  "s:Природа, Техника, Человек, Знаковая система, Художест. образ"},
                                 {"n:3", "d:2000-02-29", "s:=HYPERLINK(\"x\";1)", "s:м", "n:8",
                                  "n:8", "n:0", "n:2", "n:2", "s:Природа, Техника"},
                                 {"n:4", "s:31.02.95", "s:-Петров; \"Пётр\"", "s:м", "n:0", "n:0",
                                  "n:8", "n:8", "n:4", "s:Человек, Знаковая система"}}) +
                          // Means over the four; a person with tied scales leads on each,
                          // and the sheet says so under the table, over A8:F11.
                          "# Сводка None 1\n" +
                          lines(sixWide({{"s:Шкала", "s:Средний балл", "s:Ведущая, чел."},
                                         {"s:Природа", "n:3.75", "n:2"},
                                         {"s:Техника", "n:4.25", "n:2"},
                                         {"s:Человек", "n:5", "n:3"},
                                         {"s:Знаковая система", "n:4", "n:2"},
                                         {"s:Художест. образ", "n:2.50", "n:1"},
                                         {},
                                         {"s:Человек с равными наивысшими баллами по нескольким "
                                          "шкалам учтён как ведущий на каждой из них: таких 3 "
                                          "чел., поэтому в столбце «Ведущая, чел.» всего 10 при 4 "
                                          "чел."},
                                         {},
                                         {},
                                         {}})));
}

// The records print landscape, one page wide with the header on each page,
// dates day first; the summary on one landscape page, means to two places,
// its chart whole and below the note.
TEST(ExportTest, TheXlsxSheetsPrintAsTheyShould) {
  TempDir dir;
  writeFile("kvtfio.dat", kFile);
  ASSERT_EQ(runTool(dir.path(), {"export", "--xlsx", "out.xlsx"}).exitCode, 0);
  ToolRun read =
      runProgram(SYSTEM_PYTHON3, {READ_BACK_SCRIPTS "/read_xlsx.py", "out.xlsx", "pages"});
  ASSERT_EQ(read.exitCode, 0) << read.err;
  EXPECT_EQ(read.out,
            "# Результаты landscape True 1 0 None $1:$1\n"
            "formats B2=dd.mm.yyyy\n"
            // The note over A8:F11, the chart from A13 (row 12, column 0), both
            // inside the print area A1:F29; the chart of the leaders of all
            // five scales.
            "# Сводка landscape True 1 1 ['$A$1:$F$29'] None\n"
            "formats B2=0.00\n"
            "merged A8:F11\n"
            "chart 12 0 'Сводка'!$A$2:$A$6 'Сводка'!$C$2:$C$6\n");
}

TEST(ExportTest, AnExistingFileIsKeptUnlessForcedAndNoTemporaryFileStays) {
  TempDir dir;
  writeFile("kvtfio.dat", kFile);
  for (const char* option : {"--csv", "--xlsx"}) {
    SCOPED_TRACE(option);
    // Written again for each option, since the forced export of the round before has replaced it.
    writeFile("out", "mine");
    ToolRun refused = runTool(dir.path(), {"export", option, "out"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
    EXPECT_EQ(readFile("out"), "mine");
    EXPECT_EQ(runTool(dir.path(), {"export", option, "out", "--force"}).exitCode, 0);
    EXPECT_NE(readFile("out"), "mine");
  }
  // The results file and the one output, which both options share, are all that may be left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(ExportTest, ADamagedFileIsNotExported) {
  TempDir dir;
  writeFile("kvtfio.dat", fileHeader() + record("Ян") + countBytes(9));
  ToolRun run = runTool(dir.path(), {"export", "--csv", "out.csv"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("счётчик: 9 записей, а в файле 1 запись"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists("out.csv"));
}

// A results file of 20,000 records in a folder of its own, its whole CSV
// export, and how long an export takes: the span a stop at a random moment
// aims into.
class LargeExport : public ::testing::Test {
 protected:
  // The order matters: the first export gives the reference that stopped runs are compared with,
  // and only then is the time measured. A failed ASSERT here keeps the test body from running
  // without a reference.
  void SetUp() override {
    std::string records;
    for (int i = 1; i <= 20000; ++i) records += record("Петрова Анна " + std::to_string(i));
    writeFile("kvtfio.dat", fileHeader() + records + countBytes(20000));
    ASSERT_EQ(runTool(dir.path(), args).exitCode, 0);
    whole = readFile("out.csv");
    // The output is removed for each timed run because an export refuses an existing file without
    // --force, and a quick refusal would be timed instead. The result is in nanoseconds.
    median = medianRunTime(dir.path(), args, 5, [] { std::filesystem::remove("out.csv"); }).count();
  }

  TempDir dir;
  const std::vector<std::string> args = {"export", "--csv", "out.csv"};
  std::string whole;
  long median = 0;
};

// Ctrl+C, SIGTERM or SIGKILL at any moment of an export leaves the whole
// file or none, and no temporary file.
TEST_F(LargeExport, AnExportStoppedPartWayLeavesNothingHalfWritten) {
  const unsigned seed = testSeed();
  SCOPED_TRACE(seedTrace(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<long> delayNs(0, median);
  int none = 0, done = 0;
  constexpr int kStops[] = {SIGINT, SIGTERM, SIGKILL};
  for (int stop = 0; stop < 60; ++stop) {
    std::filesystem::remove("out.csv");
    stopToolAfter(dir.path(), args, std::chrono::nanoseconds(delayNs(random)), kStops[stop % 3]);
    if (std::filesystem::exists("out.csv")) {
      ASSERT_EQ(readFile("out.csv"), whole) << "stop " << stop;
      ++done;
    } else {
      ++none;
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path().filename() != "kvtfio.dat" && entry.path().filename() != "out.csv")
        left.push_back(entry.path().filename());
    ASSERT_EQ(left, std::vector<std::string>{}) << "stop " << stop;
  }
  std::printf("export: %.3f ms median; 60 stops: %d left no file, %d the whole one\n", median / 1e6,
              none, done);
}

// Started with hangups ignored (nohup, a job left behind by its shell), an
// export is not ended by one.
TEST_F(LargeExport, AHangupIgnoredByWhoeverStartedItStaysIgnored) {
  const unsigned seed = testSeed();
  SCOPED_TRACE(seedTrace(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<long> delayNs(0, median);
  struct sigaction ignore {
  }, previous;
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGHUP, &ignore, &previous);  // the child inherits it through exec
  for (int hangup = 0; hangup < 20; ++hangup) {
    std::filesystem::remove("out.csv");
    const int status =
        stopToolAfter(dir.path(), args, std::chrono::nanoseconds(delayNs(random)), SIGHUP);
    // The status is that of the child process: a normal exit with 0 means the hangup neither
    // killed it nor made it give up, and the file must then be whole.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "hangup " << hangup;
    EXPECT_EQ(readFile("out.csv"), whole) << "hangup " << hangup;
  }
  // The disposition belongs to the whole test process, and later tests would pass it on to their
  // children. The loop uses EXPECT and not ASSERT, so a failure in it does not return before this
  // line.
  sigaction(SIGHUP, &previous, nullptr);
}

}  // namespace
