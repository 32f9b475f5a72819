// The commands that write a file they are given the name of (prn2pdf's PDF,
// export, report, repair) write only a regular file or a new name: a device,
// FIFO, folder or their own input under that name is left exactly as it was,
// and a full disk is said in words and leaves nothing.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "cli/results/handmade_files.h"
#include "cli/results/tool_run.h"
#include "store/tmpfs_mount.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Command {
  const char* name;
  const char* input;  // the file it reads, made by prepare()
  std::string inputBytes;
  std::vector<std::string> (*args)(const std::string& out, bool force);
  const char* program;
};

void PrintTo(const Command& c, std::ostream* os) {
  *os << c.name;
}

std::vector<std::string> withForce(std::vector<std::string> args, bool force) {
  if (force) args.insert(args.begin() + 1, "--force");
  return args;
}

const std::string kResults = fileHeader() + record("Ян") + countBytes(1);

const Command kCommands[] = {
    {"prn2pdf", "job.prn", "A",
     [](const std::string& out, bool force) {
       return force ? std::vector<std::string>{"--force", "job.prn", out}
                    : std::vector<std::string>{"job.prn", out};
     },
     PRN2PDF},
    {"export --csv", "kvtfio.dat", kResults,
     [](const std::string& out, bool force) {
       return withForce({"export", "--csv", out}, force);
     },
     RESULTS_TOOL},
    {"export --xlsx", "kvtfio.dat", kResults,
     [](const std::string& out, bool force) {
       return withForce({"export", "--xlsx", out}, force);
     },
     RESULTS_TOOL},
    {"report", "kvtfio.dat", kResults,
     [](const std::string& out, bool force) {
       return withForce({"report", out}, force);
     },
     RESULTS_TOOL},
    {"repair", "kvtfio.dat", kResults,
     [](const std::string& out, bool force) {
       return withForce({"repair", out}, force);
     },
     RESULTS_TOOL},
};

class OutputKindsTest : public ::testing::TestWithParam<Command> {
 protected:
  void SetUp() override { writeFile(GetParam().input, GetParam().inputBytes); }

  ToolRun run(const std::string& out, bool force) {
    return runProgram(GetParam().program, GetParam().args(out, force));
  }

  static size_t entries() {
    return static_cast<size_t>(std::distance(fs::directory_iterator("."), {}));
  }

  TempDir dir;
};

std::string testName(const ::testing::TestParamInfo<Command>& info) {
  std::string name;
  for (const char* c = info.param.name; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

TEST_P(OutputKindsTest, OnlyARegularFileOrANewNameIsWritten) {
  const Command& c = GetParam();
  // What each refused name holds, and that it still holds it afterwards.
  struct Kind {
    const char* what;
    std::string out;
    bool (*make)(const std::string& out, const std::string& input);
    bool (*unchanged)(const std::string& out);
    const char* says;
  };
  const Kind kinds[] = {
      {"a character device", "full",
       [](const std::string& out, const std::string&) {
         return ::mknod(out.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
       },
       [](const std::string& out) {
         struct stat st;
         return ::lstat(out.c_str(), &st) == 0 && S_ISCHR(st.st_mode) &&
                st.st_rdev == makedev(1, 7);
       },
       "full: это устройство"},
      {"a FIFO", "fifo",
       [](const std::string& out, const std::string&) { return ::mkfifo(out.c_str(), 0644) == 0; },
       [](const std::string& out) { return fs::is_fifo(fs::symlink_status(out)); },
       "fifo: это канал (FIFO)"},
      {"a folder", "folder",
       [](const std::string& out, const std::string&) { return fs::create_directory(out); },
       [](const std::string& out) { return fs::is_directory(fs::symlink_status(out)); },
       "folder: это папка"},
      {"a link to the input", "link",
       [](const std::string& out, const std::string& input) {
         return ::symlink(input.c_str(), out.c_str()) == 0;
       },
       [](const std::string& out) { return fs::is_symlink(out); },
       "link"},  // each command says it in its own words
      {"the input itself", c.input, [](const std::string&, const std::string&) { return true; },
       [](const std::string&) { return true; }, c.input},
      {"an existing file without --force", "mine",
       [](const std::string& out, const std::string&) {
         writeFile(out, "mine");
         return true;
       },
       [](const std::string& out) { return readFile(out) == "mine"; },
       "mine уже есть; чтобы записать поверх, добавьте --force"},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.what);
    if (!kind.make(kind.out, c.input)) {
      // mknod needs root, as CI runs the tests; elsewhere that row is left out.
      if (errno == EPERM) {
        std::cerr << "not made here, left out: " << kind.what << "\n";
        continue;
      }
      ADD_FAILURE() << "cannot make " << kind.what;
      continue;
    }
    const size_t before = entries();
    for (bool force : {false, true}) {
      if (kind.out == "mine" && force) continue;
      ToolRun refused = run(kind.out, force);
      EXPECT_EQ(refused.exitCode, 1) << refused.err;
      EXPECT_NE(refused.err.find(kind.says), std::string::npos) << refused.err;
      EXPECT_TRUE(kind.unchanged(kind.out));
      EXPECT_EQ(readFile(c.input), c.inputBytes);
      EXPECT_EQ(entries(), before) << "a temporary file was left";
    }
  }

  ToolRun replaced = run("mine", true);
  EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
  EXPECT_NE(readFile("mine"), "mine");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("mine")));
  ToolRun fresh = run("new", false);
  EXPECT_EQ(fresh.exitCode, 0) << fresh.err;
  // The same kind of file either way. The dates inside may differ by a
  // second, and a workbook's date is compressed, which can move its size
  // by a byte or two.
  const long sizeGap =
      static_cast<long>(readFile("new").size()) - static_cast<long>(readFile("mine").size());
  EXPECT_LE(std::labs(sizeGap), 16L);
  EXPECT_EQ(readFile("new").substr(0, 4), readFile("mine").substr(0, 4));
}

// Personal data stays as private as its owner made it: a file replaced
// keeps its stricter mode, and what comes of a private results file is private.
TEST_P(OutputKindsTest, AStricterModeIsKeptAndInherited) {
  const Command& c = GetParam();
  const mode_t umaskBefore = ::umask(022);
  fs::permissions(c.input, fs::perms(0644));
  writeFile("private", "mine");
  fs::permissions("private", fs::perms(0600));
  ASSERT_EQ(run("private", true).exitCode, 0);
  EXPECT_EQ(fs::status("private").permissions(), fs::perms(0600));

  fs::permissions(c.input, fs::perms(0600));
  ASSERT_EQ(run("new", false).exitCode, 0);
  const fs::perms inherited = c.program == std::string(PRN2PDF) ? fs::perms(0644) : fs::perms(0600);
  EXPECT_EQ(fs::status("new").permissions(), inherited);
  ::umask(umaskBefore);
}

// A disk that fills up part-way is said in words, in Russian, and leaves
// neither the file nor a part of it.
TEST_P(OutputKindsTest, AFullDiskIsSaidInWordsAndLeavesNothing) {
  TmpfsMount disk(dir.path() / "disk", "size=64k");
  if (!disk.mounted()) GTEST_SKIP() << disk.error() << " (needs root with CAP_SYS_ADMIN)";
  std::ofstream("disk/filler") << std::string(128 * 1024, 'x');  // all the disk has
  ToolRun full = run("disk/out", false);
  EXPECT_EQ(full.exitCode, 1) << full.err;
  EXPECT_NE(full.err.find("нет места на диске"), std::string::npos) << full.err;
  EXPECT_EQ(std::distance(fs::directory_iterator("disk"), {}), 1) << "only the filler";
}

INSTANTIATE_TEST_SUITE_P(Commands, OutputKindsTest, ::testing::ValuesIn(kCommands), testName);

}  // namespace
