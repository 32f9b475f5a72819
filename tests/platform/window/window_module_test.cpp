// A window start whose module is missing or cannot be loaded: said in
// Russian, naming the file and the package, and the program exits with 1
// before it takes any display.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_command.h"
#include "support/temp_dir.h"

namespace {

TEST(WindowModule, MissingOrDamagedIsSaidAndTheProgramExitsWith1) {
  struct Case {
    const char* name;
    const char* moduleText;  // nullptr: no module file beside the program
    const char* said;
  };
  const Case cases[] = {
      {"Missing", nullptr, "не удаётся открыть окно: нет файла vectorium-window.so (искали в "},
      {"Damaged", "not a module", "не удаётся открыть окно: vectorium-window.so не загружается: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::filesystem::path bin = dir.path() / "bin";
    std::filesystem::create_directories(bin);
    std::filesystem::copy_file(VECTORIUM_PROGRAM, bin / "vectorium");
    if (c.moduleText) writeFile(bin / "vectorium-window.so", c.moduleText);
    CommandResult r =
        runCommand({(bin / "vectorium").string(), "--window"}, {"LANG=C.UTF-8", "DISPLAY=:0"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(std::string("vectorium: ") + c.said), std::string::npos) << r.err;
    if (!c.moduleText) {
      EXPECT_NE(r.err.find((dir.path() / "lib/vectorium").string()), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("пакет vectorium"), std::string::npos) << r.err;
    }
  }
}

}  // namespace
