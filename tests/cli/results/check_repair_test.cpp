// check says exactly what is wrong with a file, and repair keeps exactly its
// whole records: a table of hand-made files, damaged in each way a file can be.

#include <gtest/gtest.h>

#include "cli/results/handmade_files.h"
#include "cli/results/tool_run.h"
#include "support/temp_dir.h"

namespace {

// Runs the results tool's check and repair commands on files assembled byte by byte and compares
// their output, exit codes and written files with exact expectations. Shared sample records are
// joined with a header and a closing count into a table of cases, and two parameterized tests put
// each case through one command each. Separate tests then cover what repair may overwrite, a file
// far beyond the format's size, and the listing of a record that check rejects. Offsets in the
// expected messages follow from the lengths of the sample records, so changing a sample name means
// recomputing them.
const std::string r1 = record("Ян", 1, 5, 6, 95, {3, 5, 8, 2, 2});           // at 59, 12 bytes
// A record is the name at one byte a character, a zero byte, then nine bytes: sex, day, month,
// year and five scores. Here that is 11 + 1 + 9 = 21. The scores of each sample add up to 20, as
// check demands.
const std::string r2 = record("Петров П.П.", 1, 1, 9, 96, {2, 2, 2, 8, 6});  // at 71, 21 bytes
const std::string r3 = record("Семёнова А.", 2, 30, 4, 3, {4, 4, 4, 4, 4});  // at 92, 21 bytes
// The header takes 59 bytes, the records end at 113 and the two-byte count closes the file at 115.
// Those are the offsets the cases name for a wrong count and for bytes after it.
const std::string sound = fileHeader() + r1 + r2 + r3 + countBytes(3);

// One damaged file with what both commands must make of it.
struct DamageCase {
  const char* what;
  std::string file;
  // Given without its line end, which the test adds. A text starting with "OK" also makes the test
  // expect exit code 0 instead of 1.
  std::string checkSays;    // check's one line
  // Repair stops at the first fault, so sound records after it are not kept: with a day of 0 in
  // record 2, only r1 stays although r3 is whole. Being empty also selects the failure branch of
  // the repair test.
  std::string keptRecords;  // what repair keeps; empty: nothing to keep
  // Must agree with keptRecords, since the expected output file is built with this number as its
  // count.
  unsigned kept;            // how many records those are
  // Compared with the whole of stdout when records are kept, but only searched for within stderr
  // when none are.
  std::string repairSays;   // repair's report, or its error when nothing is kept
};

// GoogleTest finds this by argument type and prints the case's name in place of the bytes of the
// struct.
void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.what;
}

// The last two bytes are taken as the count even when a cut made them part of a record. With r3
// cut to 15 bytes the file has 107, so data ends at 105, while the record needs to reach 113: 8
// bytes too many. A bad record is reported ahead of a wrong count, as the cases ending in zeros
// show. Cases for bad values spoil one thing at a time: the score of 9 sits in a set that still
// adds up to 20.
const DamageCase kCases[] = {
    {"sound", sound, "OK: 3 записи", r1 + r2 + r3, 3,
     "В fixed.dat записано: 3 записи.\n./kvtfio.dat был исправен.\n"},
    {"empty list", fileHeader() + countBytes(0), "в файле нет ни одной записи (счётчик 0)", "", 0,
     "нет ни одной целой записи"},
    {"count too high", fileHeader() + r1 + r2 + countBytes(5),
     "счётчик: 5 записей, а в файле 2 записи", r1 + r2, 2,
     "В fixed.dat записано: 2 записи.\nОстановка на смещении 92: счётчик: 5 записей, а в файле 2 "
     "записи.\n"},
    {"count too low", fileHeader() + r1 + r2 + r3 + countBytes(1),
     "счётчик: 1 запись, а в файле 3 записи", r1 + r2 + r3, 3,
     "В fixed.dat записано: 3 записи.\nОстановка на смещении 113: счётчик: 1 запись, а в файле 3 "
     "записи.\n"},
    {"record cut in the middle", fileHeader() + r1 + r2 + r3.substr(0, 15),
     "запись 3 со смещения 92 выходит за конец данных на 8 байт", r1 + r2, 2,
     "В fixed.dat записано: 2 записи.\nОстановка на смещении 92: запись 3 со смещения 92 выходит "
     "за конец данных на 8 байт.\n"},
    {"name without its end", fileHeader() + r1 + r2.substr(0, 6) + countBytes(2),
     "запись 2 со смещения 71: имя без конца (нет нулевого байта до счётчика записей)", r1, 1,
     "В fixed.dat записано: 1 запись.\nОстановка на смещении 71: запись 2 со смещения 71: имя без "
     "конца (нет нулевого байта до счётчика записей).\n"},
    {"bytes after the count", sound + "ABCD",
     "после счётчика записей (3 записи) ещё 4 байта со смещения 115", r1 + r2 + r3, 3,
     "В fixed.dat записано: 3 записи.\nОстановка на смещении 113: после счётчика записей (3 "
     "записи) ещё 4 байта со смещения 115.\n"},
    {"no count after whole records", fileHeader() + r1 + r2,
     "нет счётчика записей: 2 записи доходят до самого конца файла", r1 + r2, 2,
     "В fixed.dat записано: 2 записи.\nОстановка на смещении 92: нет счётчика записей: 2 записи "
     "доходят до самого конца файла.\n"},
    {"header only", fileHeader(), "за заголовком 0 байт: нет счётчика записей (2 байта)", "", 0,
     "нет ни одной целой записи"},
    {"header cut short", fileHeader().substr(0, 30),
     "заголовок неполный: в файле 30 байт, а заголовок занимает 59", "", 0,
     "нет ни одной целой записи"},
    {"zero-length file", "", "файл пуст (0 байт): нет даже заголовка", "", 0,
     "нет ни одной целой записи"},
    // What a crash leaves on some file systems: the records read whole, but
    // hold nothing the program writes.
    {"zero-filled", std::string(59 + 700 * 10 + 2, '\0'),
     "запись 1 со смещения 59 неверна: пустое имя", "", 0,
     "нет ни одной целой записи (запись 1 со смещения 59 неверна: пустое имя)"},
    {"last records zeros", fileHeader() + r1 + r2 + std::string(30 + 2, '\0'),
     "запись 3 со смещения 92 неверна: пустое имя", r1 + r2, 2,
     "В fixed.dat записано: 2 записи.\nОстановка на смещении 92: запись 3 со смещения 92 неверна: "
     "пустое имя.\n"},
    {"a day of 0", fileHeader() + r1 + record("Оля", 2, 0, 6) + r3 + countBytes(3),
     "запись 2 со смещения 71 неверна: день 0", r1, 1,
     "В fixed.dat записано: 1 запись.\nОстановка на смещении 71: запись 2 со смещения 71 неверна: "
     "день 0.\n"},
    {"a month of 0", fileHeader() + r1 + r2 + record("Оля", 2, 5, 0) + countBytes(3),
     "запись 3 со смещения 92 неверна: месяц 0", r1 + r2, 2,
     "В fixed.dat записано: 2 записи.\nОстановка на смещении 92: запись 3 со смещения 92 неверна: "
     "месяц 0.\n"},
    {"a sex of 3", fileHeader() + record("Оля", 3) + r2 + countBytes(2),
     "запись 1 со смещения 59 неверна: пол не м и не ж", "", 0,
     "нет ни одной целой записи (запись 1 со смещения 59 неверна: пол не м и не ж)"},
    // Scores no test gives and names no key types: another program's records.
    {"a score of 9",
     fileHeader() + r1 + record("Оля", 2, 5, 6, 95, {9, 3, 3, 3, 2}) + countBytes(2),
     "запись 2 со смещения 71 неверна: балл 9 по шкале «Природа», а больше 8 не бывает", r1, 1,
     "В fixed.dat записано: 1 запись.\nОстановка на смещении 71: запись 2 со смещения 71 неверна: "
     "балл 9 по шкале «Природа», а больше 8 не бывает.\n"},
    {"scores adding up to 19",
     fileHeader() + r1 + r2 + record("Оля", 2, 5, 6, 95, {4, 4, 4, 4, 3}) + countBytes(3),
     "запись 3 со смещения 92 неверна: сумма баллов 19, а не 20", r1 + r2, 2,
     "В fixed.dat записано: 2 записи.\nОстановка на смещении 92: запись 3 со смещения 92 неверна: "
     "сумма баллов 19, а не 20.\n"},
    {"a name of 58 characters",
     fileHeader() + record(std::string(58, 'A'), 1, 5, 6, 95, {4, 4, 4, 4, 4}) + r2 + countBytes(2),
     "запись 1 со смещения 59 неверна: имя длиннее 57 знаков (58)", "", 0,
     "нет ни одной целой записи (запись 1 со смещения 59 неверна: имя длиннее 57 знаков (58))"},
    {"a name of 57 characters",
     fileHeader() + record(std::string(57, 'A'), 1, 5, 6, 95, {4, 4, 4, 4, 4}) + countBytes(1),
     "OK: 1 запись", record(std::string(57, 'A'), 1, 5, 6, 95, {4, 4, 4, 4, 4}), 1,
     "В fixed.dat записано: 1 запись.\n./kvtfio.dat был исправен.\n"},
    {"an escape in the name",
     fileHeader() + r1 + record("Оля\x1b[2J", 2, 5, 6, 95, {4, 4, 4, 4, 4}) + r3 + countBytes(3),
     "запись 2 со смещения 71 неверна: в имени управляющий знак 0x1B", r1, 1,
     "В fixed.dat записано: 1 запись.\nОстановка на смещении 71: запись 2 со смещения 71 неверна: "
     "в имени управляющий знак 0x1B.\n"},
};

class DamagedFileTest : public ::testing::TestWithParam<DamageCase> {
 protected:
  // Made anew for each test. The tests use bare file names for the same folder they pass to the
  // tool as dir.path().
  TempDir dir;
};

TEST_P(DamagedFileTest, CheckSaysExactlyWhatIsWrong) {
  const DamageCase& c = GetParam();
  writeFile("kvtfio.dat", c.file);
  ToolRun run = runTool(dir.path(), {"check"});
  EXPECT_EQ(run.out, c.checkSays + "\n");
  EXPECT_EQ(run.exitCode, c.checkSays.starts_with("OK") ? 0 : 1);
}

TEST_P(DamagedFileTest, RepairKeepsExactlyTheWholeRecordsAndLeavesTheFileAsItIs) {
  const DamageCase& c = GetParam();
  writeFile("kvtfio.dat", c.file);
  ToolRun run = runTool(dir.path(), {"repair", "fixed.dat"});
  // Checked before the branch, so the source must be unchanged whether repair succeeds or fails.
  EXPECT_EQ(readFile("kvtfio.dat"), c.file);
  if (c.keptRecords.empty()) {
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(c.repairSays), std::string::npos) << run.err;
    // A failed repair must not leave even an empty output file behind.
    EXPECT_FALSE(std::filesystem::exists("fixed.dat"));
    return;
  }
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, c.repairSays);
  // The count is written afresh from the kept records, not copied from the damaged file.
  EXPECT_EQ(readFile("fixed.dat"), fileHeader() + c.keptRecords + countBytes(c.kept));
  // Closes the loop: what repair writes must pass check.
  EXPECT_EQ(runTool(dir.path(), {"--file", "fixed.dat", "check"}).exitCode, 0);
}

// Every row of the table runs through both TEST_P bodies, so a new row needs its check and repair
// expectations filled in together.
INSTANTIATE_TEST_SUITE_P(HandMadeFiles, DamagedFileTest, ::testing::ValuesIn(kCases));

TEST(RepairTest, KeepsAnExistingOutputUnlessForcedAndNeverWritesOverTheDamagedFile) {
  TempDir dir;
  // The count of 7 against two records makes the repaired file differ from the source, so an
  // overwrite of either one would show.
  const std::string damaged = fileHeader() + r1 + r2 + countBytes(7);
  writeFile("kvtfio.dat", damaged);
  writeFile("fixed.dat", "mine");
  ToolRun refused = runTool(dir.path(), {"repair", "fixed.dat"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(readFile("fixed.dat"), "mine");
  EXPECT_EQ(runTool(dir.path(), {"repair", "--force", "fixed.dat"}).exitCode, 0);
  EXPECT_EQ(readFile("fixed.dat"), fileHeader() + r1 + r2 + countBytes(2));

  // Even --force does not let the output be the file being repaired, whose damaged bytes would be
  // lost.
  ToolRun itself = runTool(dir.path(), {"repair", "--force", "./kvtfio.dat"});
  EXPECT_EQ(itself.exitCode, 1);
  EXPECT_EQ(readFile("kvtfio.dat"), damaged);
  // Just kvtfio.dat and fixed.dat: neither the refused runs nor the forced one left a temporary
  // file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// A file far larger than the format holds (a disk image named by mistake, a
// file grown by zeros) is never taken into memory whole: every command reads
// at most one byte past the largest results file.
TEST(RepairTest, AFileLargerThanTheFormatHoldsIsReadOnlyAsFarAsThat) {
  TempDir dir;
  writeFile("kvtfio.dat", sound);
  std::error_code error;
  // The added length reads as zeros and takes no disk space where sparse files are supported. The
  // cast matters, as shifting a plain int by 40 is undefined.
  std::filesystem::resize_file("kvtfio.dat", uintmax_t{1} << 40, error);  // sparse: 1 TiB
  if (error) GTEST_SKIP() << "no sparse file of 1 TiB here: " << error.message();
  // The limit is the header, 65535 records of the longest kind and the count: a 57-character name
  // makes 57 + 1 + 9 = 67 bytes, and 59 + 65535 * 67 + 2 = 4390906.
  const std::string tooLarge =
      "файл слишком велик: в файле результатов не бывает больше 4390906 байт";

  ToolRun check = runTool(dir.path(), {"check"});
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_EQ(check.out, tooLarge + "\n");
  // A reader, an exporter and a rewriter must all refuse with the same reason check gives.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"list"}, {"export", "--csv", "out.csv"}, {"erase", "1"}}) {
    ToolRun refused = runTool(dir.path(), args);
    EXPECT_EQ(refused.exitCode, 1) << args[0];
    EXPECT_NE(refused.err.find("./kvtfio.dat повреждён: " + tooLarge), std::string::npos)
        << refused.err;
  }
  // The refused erase has neither rewritten nor shortened the file.
  EXPECT_EQ(std::filesystem::file_size("kvtfio.dat"), uintmax_t{1} << 40);

  // The count and the zeros after it read as a record named by the byte 3:
  // the sound ones before it are kept.
  ToolRun repair = runTool(dir.path(), {"repair", "fixed.dat"});
  // Unlike the other commands, repair does not give up on the size and still saves the records it
  // can read.
  EXPECT_EQ(repair.exitCode, 0) << repair.err;
  // The count 3 is stored low byte first, as 03 00, so at offset 113 it looks like a one-character
  // name and its end.
  EXPECT_EQ(repair.out,
            "В fixed.dat записано: 3 записи.\nОстановка на смещении 113: запись 4 со смещения 113 "
            "неверна: в имени управляющий знак 0x03.\n");
  EXPECT_EQ(readFile("fixed.dat"), sound);
  // Looks back at the refused export above, which must not have created its output.
  EXPECT_FALSE(std::filesystem::exists("out.csv"));
}

}  // namespace

// A record check calls unsound is still one the file holds: every command
// that reads the file shows it as it is stored.
TEST(CheckTest, AnUnsoundRecordIsStillListedAsStored) {
  TempDir dir;
  // The second record is whole and the count is right, so only its values are at fault: a score of
  // 9, and a sum of 18.
  writeFile("kvtfio.dat",
            fileHeader() + r1 + record("Оля", 2, 5, 6, 95, {9, 3, 3, 3, 0}) + countBytes(2));
  EXPECT_EQ(runTool(dir.path(), {"check"}).exitCode, 1);
  ToolRun list = runTool(dir.path(), {"list"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  // The score of 9 appears as stored, neither capped at 8 nor left out.
  EXPECT_NE(list.out.find("Оля  ж  9 3 3 3 0"), std::string::npos) << list.out;
}
