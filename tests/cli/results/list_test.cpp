// list shows one aligned line per record, --grep finds names whatever their
// case and ё, --json gives the same records as JSON lines.

#include <gtest/gtest.h>

#include "cli/results/handmade_files.h"
#include "cli/results/tool_run.h"
#include "support/temp_dir.h"

namespace {

// Year 95 is shown as 1995 and 26 as 2026. The scores give a single leading scale, a tie of all
// five at 4 and a tie of two at 8; the last name's quotes and backslash need escaping in JSON.
const std::string kFile = fileHeader() + record("Ян", 1, 5, 6, 95, {3, 5, 8, 2, 0}) +
                          record("Семёнова А.", 2, 1, 9, 26, {4, 4, 4, 4, 4}) +
                          record("\"Кот\" \\ Ы", 2, 31, 2, 95, {8, 8, 0, 2, 2}) + countBytes(3);

struct ListCase {
  std::vector<std::string> args;
  // The whole of stdout, compared exactly; empty where no name matches, which still exits with 0.
  std::string out;
};

// GoogleTest prints a parameter through this overload, so a failing case shows its command line
// instead of raw bytes.
void PrintTo(const ListCase& c, std::ostream* os) {
  for (const std::string& a : c.args) *os << a << ' ';
}

// The name column is as wide as the longest name shown: next to the 11 characters of «Семёнова А.»
// the third name's 9 get two more spaces, and alone, under -g, none. A filtered record keeps its
// number in the file. In the table 31.02 has a two-digit year, padded to ten characters; JSON
// writes 1995-02-31.
const ListCase kCases[] = {
    {{"list"},
     "1  05.06.1995  Ян           м  3 5 8 2 0  Человек\n"
     "2  01.09.2026  Семёнова А.  ж  4 4 4 4 4  Природа, Техника, Человек, Знаковая система, "
     "Художест. образ\n"
     "3  31.02.95    \"Кот\" \\ Ы    ж  8 8 0 2 2  Природа, Техника\n"},
    {{"list", "--grep", "СЕМЕН"},
     "2  01.09.2026  Семёнова А.  ж  4 4 4 4 4  Природа, Техника, Человек, Знаковая система, "
     "Художест. образ\n"},
    {{"list", "-g", "ы"}, "3  31.02.95    \"Кот\" \\ Ы  ж  8 8 0 2 2  Природа, Техника\n"},
    {{"list", "--grep", "Ω"}, ""},  // no name can hold it
    {{"list", "--grep=ян", "--json"},
     "{\"number\":1,\"date\":\"1995-06-05\",\"name\":\"Ян\",\"sex\":\"м\",\"scores\":{"
     "\"Природа\":3,\"Техника\":5,\"Человек\":8,\"Знаковая система\":2,\"Художест. образ\":0},"
     "\"leading\":[\"Человек\"]}\n"},
    {{"list", "--json", "-g", "кот"},
     "{\"number\":3,\"date\":\"1995-02-31\",\"name\":\"\\\"Кот\\\" \\\\ "
     "Ы\",\"sex\":\"ж\",\"scores\":{"
     "\"Природа\":8,\"Техника\":8,\"Человек\":0,\"Знаковая система\":2,\"Художест. образ\":2},"
     "\"leading\":[\"Природа\",\"Техника\"]}\n"},
};

class ListTest : public ::testing::TestWithParam<ListCase> {
 protected:
  TempDir dir;
};

TEST_P(ListTest, ShowsTheRecordsAsked) {
  // The name is relative while the tool runs in dir.path(), so the test relies on the temporary
  // folder being the current one.
  writeFile("kvtfio.dat", kFile);
  ToolRun run = runTool(dir.path(), GetParam().args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Lists, ListTest, ::testing::ValuesIn(kCases));

// Days around the end of February 1995, 31.02 among them as stored: a span
// takes its first and last day and neither neighbour, and places 31.02 by
// its day, after 28.02 and before 01.03.
const std::string kDaysFile = fileHeader() + record("А", 1, 27, 2, 95, {8, 0, 0, 0, 0}) +
                              record("А", 1, 28, 2, 95, {8, 0, 0, 0, 0}) +
                              record("А", 1, 31, 2, 95, {8, 0, 0, 0, 0}) +
                              record("А", 1, 1, 3, 95, {8, 0, 0, 0, 0}) +
                              record("А", 1, 2, 3, 95, {8, 0, 0, 0, 0}) + countBytes(5);

struct SpanCase {
  std::vector<std::string> args;
  std::vector<int> numbers;  // the records listed
};

void PrintTo(const SpanCase& c, std::ostream* os) {
  for (const std::string& a : c.args) *os << a << ' ';
}

class ListSpanTest : public ::testing::TestWithParam<SpanCase> {
 protected:
  TempDir dir;
};

TEST_P(ListSpanTest, TakesTheDaysOfTheSpanOnly) {
  writeFile("kvtfio.dat", kDaysFile);
  std::vector<std::string> args = {"list"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  ToolRun run = runTool(dir.path(), args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Indexed by record number less one; the two spaces after 31.02.95 fill it up to the width of a
  // full date.
  const char* const dates[] = {"27.02.1995", "28.02.1995", "31.02.95  ", "01.03.1995",
                               "02.03.1995"};
  std::string out;
  // Number 2 gives «2  28.02.1995  А  м  8 0 0 0 0  Природа». The name is the same in all five
  // records, so its column needs no padding.
  for (int n : GetParam().numbers)
    out += std::to_string(n) + "  " + dates[n - 1] + "  А  м  8 0 0 0 0  Природа\n";
  EXPECT_EQ(run.out, out);
}

// Record 3, the 31.02, is left out when the span ends on 28.02 and taken when it ends on 01.03.
// One case writes its day as 1995-03-01, a form the options take too.
INSTANTIATE_TEST_SUITE_P(
    Spans, ListSpanTest,
    ::testing::Values(SpanCase{{"--since", "28.02.1995", "--until", "28.02.1995"}, {2}},
                      SpanCase{{"--since", "01.03.1995", "--until", "01.03.1995"}, {4}},
                      SpanCase{{"--since", "28.02.1995"}, {2, 3, 4, 5}},
                      SpanCase{{"--until", "28.02.1995"}, {1, 2}},
                      SpanCase{{"--since", "01.03.1995"}, {4, 5}},
                      SpanCase{{"--until", "1995-03-01"}, {1, 2, 3, 4}},
                      SpanCase{{"--since", "28.02.1995", "--until", "01.03.1995"}, {2, 3, 4}}));

TEST(ListDamagedTest, ADamagedFileIsNotListedAndSaysWhatToRun) {
  TempDir dir;
  // Header and record take 71 bytes and the count two more, so the stray x lies at offset 73, as
  // the message says.
  writeFile("kvtfio.dat", fileHeader() + record("Ян") + countBytes(1) + "x");
  ToolRun run = runTool(dir.path(), {"list"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "vectorium-results: ./kvtfio.dat повреждён: после счётчика записей (1 запись) ещё 1 "
            "байт со смещения 73\n"
            "Проверка: vectorium-results check; исправление: vectorium-results repair OUT\n");
}

}  // namespace
