// What a terminal session loads: at the main menu none of the window's, the
// page printer's or an image library's code is mapped, and without the page
// printer's module a job to pdf: is said as not printed, the result kept.

#include <filesystem>
#include <string>
#include <vector>

#include "support/main_menu_screens.h"
#include "support/temp_dir.h"
#include "survey_screens.h"
#include "survey_test.h"

namespace {

namespace fs = std::filesystem;

class ProgramModules : public SurveyTest {
 protected:
  // The program copied into a folder of its own: no module beside it, none
  // in ../lib/vectorium.
  void startWithoutModules() {
    fs::path bin = folder_ / "alone" / "bin";
    fs::create_directories(bin);
    fs::copy_file(programPath(), bin / "vectorium");
    program_ = (bin / "vectorium").string();
  }
};

// The page printer's module cut short is refused before it is mapped,
// never a SIGBUS: each job says so as for a missing module, and the result
// stays. (The window's module: tests/platform/window.)
TEST_F(ProgramModules, APagePrintersModuleCutShortIsRefusedAndTheResultStays) {
  const fs::path bin = folder_ / "cut" / "bin";
  fs::create_directories(bin);
  fs::copy_file(programPath(), bin / "vectorium");
  const fs::path module = bin / "vectorium-page-printer.so";
  fs::copy_file(fs::path(programPath()).parent_path() / module.filename(), module);
  fs::resize_file(module, fs::file_size(module) / 2);
  program_ = (bin / "vectorium").string();
  programArgs_ = {"--printer", "pdf:" + (folder_ / "pdf").string()};
  ASSERT_TRUE(openPrintMenu(2));  // Печатать толкователь
  tmux->sendKeys({"Enter"});
  ASSERT_TRUE(waitUntil([](const TermScreen& seen) -> std::string {
    std::string lines = seen.text(13) + seen.text(14);
    return lines.find("Не напечатано:") == std::string::npos ||
                   lines.find("vectorium-page-printer.so не тот, что собран") == std::string::npos
               ? "no notice of the module: " + lines
               : "";
  }));
  tmux->sendKeys({"x"});
  ASSERT_TRUE(waitForScreen(mainScreen(5)));
  tmux->sendKeys({"Escape"});
  EXPECT_TRUE(waitForScreen(unsavedGuard())) << "the result is still in hand";
}

TEST_F(ProgramModules, ATerminalSessionAtTheMainMenuMapsNoWindowPrinterOrImageLibrary) {
  startProgram(kDepthSetups[0]);
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  std::string maps = readFile("/proc/" + tmux->query("#{pane_pid}") + "/maps");
  ASSERT_NE(maps.find("vectorium"), std::string::npos) << "the program's own maps";
  for (const char* library :
       {"libSDL2", "libX11", "libwayland", "libpulse", "libasound", "libcairo", "libfontconfig",
        "libcups", "libgnutls", "libglib", "vectorium-window.so", "vectorium-page-printer.so"})
    EXPECT_EQ(maps.find(library), std::string::npos) << library << " is mapped";
}

TEST_F(ProgramModules, WithoutThePagePrintersModuleAPdfJobIsNotPrintedAndTheResultStays) {
  startWithoutModules();
  programArgs_ = {"--printer", "pdf:" + (folder_ / "pdf").string()};
  ASSERT_TRUE(openPrintMenu(2));  // Печатать толкователь
  tmux->sendKeys({"Enter"});
  ASSERT_TRUE(waitUntil([](const TermScreen& seen) -> std::string {
    // A long cause goes on in the box's next line.
    std::string lines = seen.text(13) + seen.text(14);
    return lines.find("Не напечатано:") == std::string::npos ||
                   lines.find("нет файла") == std::string::npos ||
                   lines.find("vectorium-page-printer.so") == std::string::npos
               ? "no notice of the missing module: " + lines
               : "";
  }));
  tmux->sendKeys({"x"});
  ASSERT_TRUE(waitForScreen(mainScreen(5)));
  tmux->sendKeys({"Escape"});
  EXPECT_TRUE(waitForScreen(unsavedGuard())) << "the result is still in hand";
  EXPECT_FALSE(fs::exists(folder_ / "pdf"));
}

}  // namespace
