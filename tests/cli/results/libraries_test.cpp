// The commands that only read and write the results file load none of the
// libraries the report and the spreadsheet need: those come with the page
// printer's module and the XLSX module, loaded by report and export --xlsx
// alone, and a module that is missing is said with its file and package.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "cli/results/handmade_files.h"
#include "cli/results/tool_run.h"
#include "support/process_at_exit.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kHeavy[] = {"libpango", "libcairo", "libharfbuzz", "libxlsxwriter"};

struct Mapping {
  std::vector<std::string> args;
  std::vector<std::string> mapped;  // of kHeavy, what the command maps
};

void PrintTo(const Mapping& m, std::ostream* os) {
  for (const std::string& a : m.args) *os << a << ' ';
}

const Mapping kMappings[] = {
    {{"check"}, {}},
    {{"list"}, {}},
    {{"list", "--json"}, {}},
    {{"export", "--csv", "out.csv"}, {}},
    {{"repair", "out.dat"}, {}},
    {{"erase", "2"}, {}},
    {{"merge", "more.dat"}, {}},
    // The commands that need them, so the look at the maps is seen to see them.
    {{"report", "out.pdf"}, {"libpango", "libcairo", "libharfbuzz"}},
    {{"export", "--xlsx", "out.xlsx"}, {"libxlsxwriter"}},
};

class LibrariesTest : public ::testing::TestWithParam<Mapping> {
 protected:
  TempDir dir;
};

TEST_P(LibrariesTest, OnlyWhatTheCommandNeedsIsMapped) {
  writeFile("kvtfio.dat", fileHeader() + record("Ян") + record("Оля") + countBytes(2));
  writeFile("more.dat", fileHeader() + record("Петя") + countBytes(1));
  std::vector<std::string> files;
  const int status = runToItsExit(RESULTS_TOOL, GetParam().args, dir.path(),
                                  [&](pid_t pid) { files = mappedFilesOf(pid); });
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  ASSERT_FALSE(files.empty()) << "no maps read";
  for (const char* library : kHeavy) {
    const bool mapped = std::any_of(files.begin(), files.end(), [&](const std::string& f) {
      return std::filesystem::path(f).filename().string().starts_with(library);
    });
    const auto& want = GetParam().mapped;
    EXPECT_EQ(mapped, std::find(want.begin(), want.end(), library) != want.end()) << library;
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, LibrariesTest, ::testing::ValuesIn(kMappings));

// A copy of the tool with no module beside it, nor a lib/vectorium: the
// command that needs one says which file, where it looked and the package.
TEST(MissingModuleTest, IsSaidWithItsFileAndPackageAndNothingIsWritten) {
  TempDir dir;
  std::filesystem::create_directory("bin");
  std::filesystem::copy_file(RESULTS_TOOL, "bin/vectorium-results");
  writeFile("kvtfio.dat", fileHeader() + record("Ян") + countBytes(1));
  const std::string tool = (dir.path() / "bin/vectorium-results").string();
  const std::string results = (dir.path() / "kvtfio.dat").string();
  const std::string out = (dir.path() / "out").string();
  for (const auto& [args, module] : {std::pair<std::vector<std::string>, std::string>{
                                         {"report", out}, "vectorium-page-printer.so"},
                                     {{"export", "--xlsx", out}, "vectorium-xlsx.so"}}) {
    SCOPED_TRACE(module);
    std::vector<std::string> call = {"--file", results};
    call.insert(call.end(), args.begin(), args.end());
    ToolRun run = runProgram(tool, call);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(
        run.err.find("нет файла " + module + " (искали в " + (dir.path() / "bin").string() + ", " +
                     (dir.path() / "lib/vectorium").string() + "), его ставит пакет vectorium"),
        std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  EXPECT_EQ(runProgram(tool, {"--file", results, "check"}).exitCode, 0);
}

}  // namespace
