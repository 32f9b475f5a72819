// The program in its window under a private X server: what the window shows
// is, pixel for pixel, the PC's picture of the program's own captures; keys
// and typed Cyrillic reach the program; closing the window is Esc on the main
// menu and loses no result.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "pc_reference.h"
#include "png_image.h"
#include "run_command.h"
#include "support/main_menu_screens.h"
#include "support/temp_dir.h"
#include "survey_screens.h"
#include "window_session.h"

namespace {

// The first window is 1440x960 on this screen: the text screen doubled with
// 80 rows of black above and below, the graphics screen doubled with 80
// columns of black on either side.
constexpr Placement kTextPlacement{2, 2, 0, 80, 1440, 960};
constexpr Placement kGraphicsPlacement{2, 2, 80, 0, 1440, 960};

class WindowScreens : public WindowSession {
 protected:
  // Until the window shows the newest capture's text screen in this phase.
  Result windowShowsCapture(bool blinkShown, const Placement& at = kTextPlacement) {
    TextScreen capture = asPcScreen(*lastCapture_);
    return waitForWindow([&](const Screenshot& shot) {
      return pictureDifferences(shot, textPicture(capture, blinkShown, at));
    });
  }
};

TEST_F(WindowScreens, MainScreenAndListPickerArePixelForPixelTheCapturesInThePcFont) {
  ASSERT_TRUE(startInWindow());
  ASSERT_TRUE(waitForCapture(mainScreen(1)));
  EXPECT_TRUE(windowShowsCapture(true));
  sendKeys({"Return"});
  ASSERT_TRUE(waitForCapture(testingMenu(1)));
  EXPECT_TRUE(windowShowsCapture(true));
}

TEST_F(WindowScreens, AResizedWindowShowsTheScreenAtTheScaleThatFitsCentred) {
  ASSERT_TRUE(startInWindow());
  ASSERT_TRUE(waitForCapture(mainScreen(1)));
  x_->resize(1000, 500);
  EXPECT_TRUE(windowShowsCapture(true, {1, 1, 140, 50, 1000, 500}));
  x_->resize(1500, 1000);
  EXPECT_TRUE(windowShowsCapture(true, {2, 2, 30, 100, 1500, 1000}));
}

// Full screen is the window manager's to give: with one running, F11 fills the
// 1600x1200 screen, where the rows are stretched by 3/2 towards the PC's 4:3;
// Alt+Enter brings the window back. Neither key reaches the program.
TEST_F(WindowScreens, F11GoesFullScreenAndAltEnterComesBack) {
  if (!startWindowManager()) GTEST_SKIP() << "no window manager (openbox) to go full screen";
  ASSERT_TRUE(startInWindow());
  ASSERT_TRUE(waitForCapture(mainScreen(1)));
  sendKeys({"F11"});
  EXPECT_TRUE(windowShowsCapture(true, {2, 3, 80, 0, kScreenWidth, kScreenHeight}));
  sendKeys({"alt+Return"});
  EXPECT_TRUE(windowShowsCapture(true, kTextPlacement));
  EXPECT_TRUE(waitForCapture(mainScreen(1)));
}

TEST_F(WindowScreens, ABlinkingNoticeShowsInBothPhases) {
  ASSERT_TRUE(startInWindow());
  ASSERT_TRUE(waitForCapture(mainScreen(1)));
  sendKeys({"Right", "Right", "Right", "Return"});  // График with no result
  ASSERT_TRUE(waitForCapture(noDataNotice(4)));
  EXPECT_TRUE(windowShowsCapture(true));
  EXPECT_TRUE(windowShowsCapture(false));
  EXPECT_TRUE(windowShowsCapture(true));
}

// A result made in the window: Бланк, a name typed in Cyrillic, one answer.
class WindowResult : public WindowSession {
 protected:
  Result makeResult(const std::string& name) {
    if (Result r = startInWindow(); !r) return r;
    if (Result r = waitForCapture(mainScreen(1)); !r) return r;
    sendKeys({"Return"});
    if (Result r = waitForCapture(testingMenu(1)); !r) return r;
    sendKeys({"Down", "Return"});
    // Today's date, whatever it is.
    ModelScreen date = dateField("dd.mm.yy");
    date.leaveFree(36, 7, 43, 7);
    if (Result r = waitForCapture(date); !r) return r;
    sendKeys({"Return"});
    if (Result r = waitForCapture(nameField("", "")); !r) return r;
    typeText(name);
    if (Result r = waitForCapture(nameField("", name)); !r) return r;
    sendKeys({"Return"});
    if (Result r = waitForCapture(sexBar(1)); !r) return r;
    sendKeys({"Return"});
    if (Result r = waitForCapture(answerSheet(std::string(20, 'A'), 1)); !r) return r;
    sendKeys({"space", "Escape"});
    return waitForCapture(mainScreen(1));
  }
};

TEST_F(WindowResult, TheChartIsItsCaptureDoubledAndClosingAsksBeforeTheResultIsLost) {
  const std::string name = "Иванов";
  ASSERT_TRUE(makeResult(name));

  sendKeys({"Right", "Right", "Right", "Return"});  // График
  std::string error;
  std::optional<RgbImage> chart;
  ASSERT_TRUE(waitForWindow([&](const Screenshot& shot) -> std::string {
    auto png = std::filesystem::directory_iterator(captures_);
    for (const auto& entry : png)
      if (entry.path().extension() == ".png") chart = readPng(entry.path(), error);
    if (!chart) return "no chart was captured";
    return pictureDifferences(shot, graphicsPicture(*chart, kGraphicsPlacement));
  }));
  sendKeys({"Escape"});
  ASSERT_TRUE(waitForCapture(mainScreen(4)));

  // The close button: the guard comes up, the window stays until it is answered.
  x_->requestClose();
  ASSERT_TRUE(waitForCapture(unsavedGuard()));
  sendKeys({"Right"});
  ModelScreen onWrite = unsavedGuard();
  onWrite.put(26, 14, " Не записывать ", 0x40);
  onWrite.put(41, 14, "   Записать   ", 0x70);
  ASSERT_TRUE(waitForCapture(onWrite));
  EXPECT_TRUE(x_->exists());
  sendKeys({"Return"});
  int status = -1;
  ASSERT_TRUE(waitForExit(status));
  EXPECT_EQ(status, 0);

  // The name typed in the window is in the record as CP866.
  std::string file = readFile(folder_ / "kvtfio.dat");
  EXPECT_NE(file.find("\x88\xA2\xA0\xAD\xAE\xA2"), std::string::npos) << "Иванов in CP866";
}

struct NoDisplayCase {
  const char* name;
  std::vector<std::string> env;
  const char* said;  // the display named in the message
};

const NoDisplayCase kNoDisplayCases[] = {
    {"NoneSet", {}, "DISPLAY"},
    {"XServerNotThere", {"DISPLAY=:7777"}, "DISPLAY=:7777"},
    {"WaylandNotThere",
     {"WAYLAND_DISPLAY=wayland-77", "XDG_RUNTIME_DIR=/tmp"},
     "WAYLAND_DISPLAY=wayland-77"},
    {"NeitherThere",
     {"DISPLAY=:7777", "WAYLAND_DISPLAY=wayland-77", "XDG_RUNTIME_DIR=/tmp"},
     "DISPLAY=:7777, WAYLAND_DISPLAY=wayland-77"},
};

class WindowWithoutDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(WindowWithoutDisplay, SaysSoInOneLineAndFails) {
  std::vector<std::string> env{"LANG=C.UTF-8", "HOME=/tmp"};
  env.insert(env.end(), GetParam().env.begin(), GetParam().env.end());
  CommandResult r = runCommand({VECTORIUM_PROGRAM, "--window"}, env);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("не удаётся открыть окно"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(GetParam().said), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Displays, WindowWithoutDisplay, ::testing::ValuesIn(kNoDisplayCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
