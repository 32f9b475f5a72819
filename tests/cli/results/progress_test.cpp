// The long commands show how far they have got on a terminal's stderr and
// erase the line at the end; on a pipe or in their files there is none of it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "cli/results/handmade_files.h"
#include "cli/results/tool_run.h"
#include "support/temp_dir.h"

namespace {

struct LongCommand {
  const char* what;
  std::vector<std::string> args;
  const char* line;  // how the progress line starts
  const char* made;  // the file it writes
};

void PrintTo(const LongCommand& c, std::ostream* os) {
  *os << c.what;
}

const LongCommand kCommands[] = {
    {"report", {"report", "out.pdf"}, "отчёт: ", "out.pdf"},
    {"CSV", {"export", "--csv", "out.csv"}, "выгрузка CSV: ", "out.csv"},
    {"XLSX", {"export", "--xlsx", "out.xlsx"}, "выгрузка XLSX: ", "out.xlsx"},
    {"merge", {"merge", "more.dat", "--into", "out.dat"}, "добавление: ", "out.dat"},
};

constexpr unsigned kPersons = 400;
constexpr const char* kEraseLine = "\r\x1b[K";

class ProgressTest : public ::testing::TestWithParam<LongCommand> {
 protected:
  void SetUp() override {
    std::string file = fileHeader();
    for (unsigned i = 1; i <= kPersons; ++i)
      file += record("Ученик " + std::to_string(i), 1 + i % 2, 1, 9, 26, {8, 4, 4, 2, 2});
    file += countBytes(kPersons);
    writeFile("kvtfio.dat", file);
    writeFile("more.dat", file);
    std::filesystem::copy_file(INTERPRETATION_FILE, "kvttolk.dat");
  }
  TempDir dir;
};

// All the tool writes to a pseudo-terminal as its stderr, until it exits.
std::string stderrOnTerminal(const std::filesystem::path& folder,
                             const std::vector<std::string>& args, int& status) {
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return "no pseudo-terminal";
  int slave = ::open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  const pid_t pid = startTool(folder, args, slave);
  ::close(slave);
  std::string said;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n > 0)
      said.append(buffer, static_cast<size_t>(n));
    else if (n < 0 && errno == EINTR)
      continue;
    else
      break;  // EIO: the tool's end of the terminal is closed
  }
  ::close(master);
  status = reapTool(pid);
  return said;
}

TEST_P(ProgressTest, ATerminalSeesTheLineGoAndVanish) {
  const LongCommand& c = GetParam();
  int status;
  const std::string said = stderrOnTerminal(dir.path(), c.args, status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
  const std::string all = " из " + std::to_string(kPersons);
  EXPECT_NE(said.find(kEraseLine + std::string(c.line)), std::string::npos) << said;
  EXPECT_NE(said.find(c.line + std::to_string(kPersons) + all), std::string::npos)
      << "never showed the work done: " << said;
  EXPECT_TRUE(said.ends_with(kEraseLine)) << "the line stays: " << said;
  // Each drawing rewrites the line in place: nothing else reaches the terminal.
  EXPECT_EQ(said.find('\n'), std::string::npos) << said;
}

TEST_P(ProgressTest, APipeAndTheFileGetNoneOfIt) {
  const LongCommand& c = GetParam();
  ToolRun run = runTool(dir.path(), c.args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(readFile(c.made).find(c.line), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(LongCommands, ProgressTest, ::testing::ValuesIn(kCommands));

// A report long enough to be told its time: the line says what is left.
TEST(ProgressTimeTest, ALongReportSaysTheTimeLeft) {
  TempDir dir;
  std::string file = fileHeader();
  for (unsigned i = 1; i <= 1000; ++i) file += record("Ученик " + std::to_string(i));
  writeFile("kvtfio.dat", file + countBytes(1000));
  std::filesystem::copy_file(INTERPRETATION_FILE, "kvttolk.dat");
  int status;
  const std::string said = stderrOnTerminal(dir.path(), {"report", "out.pdf"}, status);
  ASSERT_TRUE(WIFEXITED(status)) << said;
  EXPECT_NE(said.find(", осталось "), std::string::npos) << said;
}

}  // namespace
