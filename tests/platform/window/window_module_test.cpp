// A window start whose module is missing or cannot be loaded: said in
// Russian, naming the file and the package, and the program exits with 1
// before it takes any display.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_command.h"
#include "support/temp_dir.h"

namespace {

// A module that is not the one the build made (cut short by a full disk or
// a copy broken off, from another build, or no module at all) is refused
// before it is mapped: a cut one would end the program with SIGBUS.
TEST(WindowModule, MissingOrDamagedIsSaidAndTheProgramExitsWith1) {
  enum class Module { Missing, Text, CutShort, OneByteChanged };
  struct Case {
    const char* name;
    Module module;
    const char* said;
  };
  const std::string notTheBuilds =
      "не удаётся открыть окно: vectorium-window.so не тот, что собран с программой (";
  const Case cases[] = {
      {"Missing", Module::Missing,
       "не удаётся открыть окно: нет файла vectorium-window.so (искали в "},
      {"Not a module", Module::Text, "12 байт вместо "},
      {"Cut short", Module::CutShort, "байт вместо "},
      {"One byte changed", Module::OneByteChanged, "другая контрольная сумма), его ставит пакет"},
  };
  const std::filesystem::path built =
      std::filesystem::path(VECTORIUM_PROGRAM).parent_path() / "vectorium-window.so";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::filesystem::path bin = dir.path() / "bin";
    std::filesystem::create_directories(bin);
    std::filesystem::copy_file(VECTORIUM_PROGRAM, bin / "vectorium");
    const std::filesystem::path module = bin / "vectorium-window.so";
    if (c.module == Module::Text) writeFile(module, "not a module");
    if (c.module == Module::CutShort || c.module == Module::OneByteChanged)
      std::filesystem::copy_file(built, module);
    if (c.module == Module::CutShort)
      std::filesystem::resize_file(module, std::filesystem::file_size(module) / 2);
    if (c.module == Module::OneByteChanged) {
      std::string bytes = readFile(module);
      bytes[bytes.size() / 2] ^= 0x5A;
      writeFile(module, bytes);
    }
    CommandResult r =
        runCommand({(bin / "vectorium").string(), "--window"}, {"LANG=C.UTF-8", "DISPLAY=:0"});
    EXPECT_EQ(r.status, 1) << "not ended by a signal";
    if (c.module != Module::Missing) {
      EXPECT_NE(r.err.find("vectorium: " + notTheBuilds), std::string::npos) << r.err;
    }
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    if (c.module == Module::Missing) {
      EXPECT_NE(r.err.find((dir.path() / "lib/vectorium").string()), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("пакет vectorium"), std::string::npos) << r.err;
    }
  }
}

}  // namespace
