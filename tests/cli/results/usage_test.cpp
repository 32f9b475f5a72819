// A wrong call says what is wrong in Russian, with where to read more, and
// exits 2 without touching the file; a missing or odd file exits 1.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "cli/results/handmade_files.h"
#include "cli/results/tool_run.h"
#include "support/temp_dir.h"

namespace {

// Runs the tool as a child process with bad command lines and compares its exit code and stderr
// word for word. A table of CallCase rows drives one parameterised test, which sets up the same
// small folder for each row and then checks that the results file kept its bytes. Two plain tests
// follow: one takes the help texts and a repair that must succeed, the other the hint about a
// results file kept under XDG_DATA_HOME. That last one changes the test process's own environment,
// which the tool inherits.
struct CallCase {
  std::vector<std::string> args;
  int exitCode;
  std::string err;  // stderr exactly
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of CallCase. The row without arguments prints as nothing.
void PrintTo(const CallCase& c, std::ostream* os) {
  for (const std::string& a : c.args) *os << a << ' ';
}

// Rows that exit 2 end with a help line: the general one while no known command has been read, the
// command's own after that. Rows that exit 1 have no help line. The names none.dat and fifo rely
// on the test body, which creates only the second. "\xD0" is the first byte of a two-byte UTF-8
// sequence with the second missing.
const CallCase kCases[] = {
    {{},
     2,
     "vectorium-results: нужна команда: check, list, export, report, merge, erase или repair\n"
     "Справка: vectorium-results --help\n"},
    {{"show"},
     2,
     "vectorium-results: неизвестная команда show\nСправка: vectorium-results --help\n"},
    {{"--verbose", "list"},
     2,
     "vectorium-results: неизвестный ключ --verbose\nСправка: vectorium-results --help\n"},
    {{"--file"},
     2,
     "vectorium-results: ключу --file нужно имя файла\nСправка: vectorium-results --help\n"},
    {{"list", "--grep"},
     2,
     "vectorium-results: ключу -g (--grep) нужно значение\n"
     "Справка: vectorium-results list --help\n"},
    {{"list", "-q"},
     2,
     "vectorium-results: неизвестный ключ -q\nСправка: vectorium-results list --help\n"},
    {{"list", "--grep", "\xD0"},
     2,
     "vectorium-results: текст --grep не в UTF-8\nСправка: vectorium-results list --help\n"},
    {{"erase", "1", "--file", "other.dat"},
     2,
     "vectorium-results: ключ --file ставится перед командой: vectorium-results --file ФАЙЛ "
     "erase ...\nСправка: vectorium-results erase --help\n"},
    {{"check", "now"},
     2,
     "vectorium-results: лишнее: now\nСправка: vectorium-results check --help\n"},
    {{"export", "--force"},
     2,
     "vectorium-results: нужен --csv OUT или --xlsx OUT\n"
     "Справка: vectorium-results export --help\n"},
    {{"repair"},
     2,
     "vectorium-results: нужно имя нового файла: repair OUT\n"
     "Справка: vectorium-results repair --help\n"},
    {{"erase"},
     2,
     "vectorium-results: нужны номера записей или --name ИМЯ\n"
     "Справка: vectorium-results erase --help\n"},
    {{"erase", "0"},
     2,
     "vectorium-results: не номер записи: 0\nСправка: vectorium-results erase --help\n"},
    {{"--file", "none.dat", "list"}, 1, "vectorium-results: нет файла результатов none.dat\n"},
    {{"--file", "fifo", "check"}, 1, "vectorium-results: fifo — не обычный файл\n"},
    {{"--file", "none.dat", "erase", "1"},
     1,
     "vectorium-results: нет файла результатов none.dat; ничего не удалено\n"},
    {{"--file", "fifo", "erase", "1"},
     1,
     "vectorium-results: fifo — не обычный файл; ничего не удалено\n"},
    // Not even --force puts a table in place of the results.
    {{"export", "--csv", "kvtfio.dat", "--force"},
     1,
     "vectorium-results: kvtfio.dat — это сам файл результатов; выгрузка пишется в другой файл\n"},
    {{"--file", "./kvtfio.dat", "export", "-x", "kvtfio.dat", "-f"},
     1,
     "vectorium-results: kvtfio.dat — это сам файл результатов; выгрузка пишется в другой файл\n"},
    {{"export", "--csv", "t", "--xlsx", "t"},
     2,
     "vectorium-results: CSV и XLSX в один файл не уместятся: нужны два имени\n"
     "Справка: vectorium-results export --help\n"},
};

class CallTest : public ::testing::TestWithParam<CallCase> {
 protected:
  // A new fixture is built for each row, so mkfifo never meets a fifo left by the row before.
  TempDir dir;
};

TEST_P(CallTest, SaysWhatIsWrongAndChangesNothing) {
  // One record and a matching count: the file itself gives the tool nothing to complain about.
  const std::string file = fileHeader() + record("Ян") + countBytes(1);
  writeFile("kvtfio.dat", file);
  // A plain blocking open of a fifo for reading waits until a writer comes, and none does here, so
  // these rows also need the tool to refuse without waiting.
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  ToolRun run = runTool(dir.path(), GetParam().args);
  EXPECT_EQ(run.exitCode, GetParam().exitCode);
  EXPECT_EQ(run.err, GetParam().err);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(readFile("kvtfio.dat"), file);
}

INSTANTIATE_TEST_SUITE_P(WrongCalls, CallTest, ::testing::ValuesIn(kCases));

// The parameterised suite is registered as WrongCalls/CallTest, so this plain test does not share
// its fixture and needs a TempDir of its own.
TEST(CallTest, EveryCommandHasItsHelpAndOptionsGoEitherSideOfOperands) {
  TempDir dir;
  for (const char* command : {"check", "list", "export", "report", "merge", "erase", "repair"}) {
    ToolRun run = runTool(dir.path(), {command, "--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.starts_with("Использование: vectorium-results [--file ФАЙЛ] " +
                                    std::string(command)))
        << run.out;
  }
  // The count says 3 but only one record follows; repair must write the count as 1.
  writeFile("kvtfio.dat", fileHeader() + record("Ян") + countBytes(3));
  // The output name is already taken, so success also shows that --force, given after the operand,
  // was heeded.
  writeFile("fixed.dat", "old");
  EXPECT_EQ(runTool(dir.path(), {"repair", "fixed.dat", "--force"}).exitCode, 0);
  EXPECT_EQ(readFile("fixed.dat"), fileHeader() + record("Ян") + countBytes(1));
}

}  // namespace

// Without --file and without ./kvtfio.dat, the tool names the file a start
// from the desktop keeps, where there is one, with the call that reads it.
TEST(MissingResultsFile, NamesTheDesktopStartsFileWhereThereIsOne) {
  TempDir dir;
  const std::filesystem::path xdg = dir.path() / "xdg";
  const std::filesystem::path work = dir.path() / "work";
  // The folder exists before the first run but is still empty, so that run shows that the hint
  // depends on the file and not on its folder.
  std::filesystem::create_directories(xdg / "vectorium");
  std::filesystem::create_directories(work);
  // Points the lookup into the temporary folder, so a results file in the real user's data folder
  // cannot change the outcome.
  setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  ToolRun before = runTool(work, {"list"});
  EXPECT_EQ(before.exitCode, 1);
  EXPECT_EQ(before.err, "vectorium-results: нет файла результатов ./kvtfio.dat\n");

  const std::string desktopFile = (xdg / "vectorium" / "kvtfio.dat").string();
  writeFile(desktopFile, fileHeader() + record("Ян") + countBytes(1));
  ToolRun after = runTool(work, {"list"});
  // Still a failure: the tool names the other file but does not list it in place of the missing
  // one.
  EXPECT_EQ(after.exitCode, 1);
  EXPECT_EQ(after.err,
            "vectorium-results: нет файла результатов ./kvtfio.dat\n"
            "программа, запущенная с рабочего стола, хранит результаты в " +
                desktopFile + "\nдля него: vectorium-results --file " + desktopFile + " КОМАНДА\n");
  unsetenv("XDG_DATA_HOME");
}
