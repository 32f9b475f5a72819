// The program in its window under a private X server: what the window shows
// is the PC's picture of the program's own captures at 4:3, pixel for pixel
// at whole-number sizes; keys and typed Cyrillic reach the program; closing
// the window is Esc on the main menu and loses no result.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "pc_reference.h"
#include "platform/graphics/vga_palette.h"
#include "png_image.h"
#include "run_command.h"
#include "support/main_menu_screens.h"
#include "support/temp_dir.h"
#include "survey_screens.h"
#include "window_session.h"

namespace {

// The first window is 1280x960 on the 1600x1200 screen, 80% of its height
// and twice the graphics screen: the chart doubled pixel for pixel, the text
// screen's 720x400 stretched to the same 4:3.
constexpr PictureBox kFirstWindow{0, 0, 1280, 960, 1280, 960};
// Mixed pixels at the PC pixels' edges may differ by the rounding of the mix.
constexpr int kMixRounding = 2;

class WindowScreens : public WindowSession {
 protected:
  // Until the window shows the newest capture's text screen in this phase.
  Result windowShowsCapture(bool blinkShown, const PictureBox& at = kFirstWindow) {
    Screenshot want = textPicture(asPcScreen(*lastCapture_), blinkShown, at);
    return waitForWindow(
        [&](const Screenshot& shot) { return pictureDifferences(shot, want, kMixRounding); });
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
  // The height fills, the width has bands: 800x600, stretched.
  x_->resize(1000, 600);
  EXPECT_TRUE(windowShowsCapture(true, {100, 0, 800, 600, 1000, 600}));
  // 1333x1000 would fill it, twice the graphics screen comes within 4%: 1280x960.
  x_->resize(1400, 1000);
  EXPECT_TRUE(windowShowsCapture(true, {60, 20, 1280, 960, 1400, 1000}));
}

struct FullScreenCase {
  const char* name;
  int screenW, screenH;
  PictureBox box;
};

void PrintTo(const FullScreenCase& c, std::ostream* os) {
  *os << c.name;
}

const FullScreenCase kFullScreenCases[] = {
    // The common laptop screen: the height filled, 171 columns of black either side.
    {"Laptop1366x768", 1366, 768, {171, 0, 1024, 768, 1366, 768}},
    // Twice the graphics screen, as before, where it comes within 4% of the height.
    {"Wide1600x1000", 1600, 1000, {160, 20, 1280, 960, 1600, 1000}},
};

class WindowFullScreen : public WindowScreens,
                         public ::testing::WithParamInterface<FullScreenCase> {
 protected:
  WindowFullScreen() {
    screenWidth_ = GetParam().screenW;
    screenHeight_ = GetParam().screenH;
  }

  // Where a cell's centre lands in the window.
  static std::pair<int, int> cellCentre(const PictureBox& box, int col, int row) {
    double x = ((col - 1) * 9 + 4.5) * box.width / 720, y = ((row - 1) * 16 + 8) * box.height / 400;
    return {box.x + static_cast<int>(x), box.y + static_cast<int>(y)};
  }
};

// Full screen is the window manager's to give: with one running, F11 fills the
// screen's height with the 4:3 picture, and a blank cell is still exactly its
// background at its centre, however the picture is stretched; Alt+Enter
// brings the window back. Neither key reaches the program.
TEST_P(WindowFullScreen, F11FillsTheScreenAt4To3AndAltEnterComesBack) {
  if (!windowManagerInstalled()) GTEST_SKIP() << "no window manager (openbox) to go full screen";
  ASSERT_TRUE(startWindowManager());
  ASSERT_TRUE(startInWindow());
  ASSERT_TRUE(waitForCapture(mainScreen(1)));
  std::optional<Screenshot> first = x_->screenshot();
  ASSERT_TRUE(first);
  const PictureBox& box = GetParam().box;
  sendKeys({"F11"});
  ASSERT_TRUE(windowShowsCapture(true, box));

  TextScreen screen = asPcScreen(*lastCapture_);
  std::optional<Screenshot> shot = x_->screenshot();
  ASSERT_TRUE(shot);
  int blanks = 0;
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col) {
      uint8_t ch = screen.charAt(col, row);
      if (ch != ' ' && ch != 0 && ch != 0xFF) continue;
      ++blanks;
      auto [x, y] = cellCentre(box, col, row);
      const Rgb& bg = kVgaPalette[screen.attrAt(col, row) >> 4 & 0x07];
      uint32_t want = static_cast<uint32_t>(bg.r) << 16 | bg.g << 8 | bg.b;
      EXPECT_EQ(shot->at(x, y), want) << "the blank cell (" << col << "," << row << ")";
    }
  EXPECT_GT(blanks, 500);  // the main screen has hundreds

  sendKeys({"alt+Return"});
  EXPECT_TRUE(
      windowShowsCapture(true, {0, 0, first->width, first->height, first->width, first->height}));
  EXPECT_TRUE(waitForCapture(mainScreen(1)));
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowFullScreen, ::testing::ValuesIn(kFullScreenCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct DesktopCase {
  const char* name;
  int width, height;
};

class WindowFirstSize : public WindowSession, public ::testing::WithParamInterface<DesktopCase> {
 protected:
  WindowFirstSize() {
    screenWidth_ = GetParam().width;
    screenHeight_ = GetParam().height;
  }
};

// With no panel on the private screen, the usable height is the screen's.
TEST_P(WindowFirstSize, Is4To3AndFrom80To90PercentOfTheUsableHeight) {
  ASSERT_TRUE(startInWindow());
  ASSERT_TRUE(waitForCapture(mainScreen(1)));
  std::optional<Screenshot> shot = x_->screenshot();
  ASSERT_TRUE(shot);
  EXPECT_LE(std::abs(shot->width * 3 - shot->height * 4), 4)
      << shot->width << "x" << shot->height << " is not 4:3";
  EXPECT_GE(shot->height * 10, screenHeight_ * 8) << shot->height;
  EXPECT_LE(shot->height * 10, screenHeight_ * 9) << shot->height;
}

const DesktopCase kDesktops[] = {
    {"Xga1024x768", 1024, 768}, {"Wide1600x1000", 1600, 1000}, {"Qhd2560x1440", 2560, 1440}};

INSTANTIATE_TEST_SUITE_P(Desktops, WindowFirstSize, ::testing::ValuesIn(kDesktops),
                         [](const auto& info) { return std::string(info.param.name); });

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
    return pictureDifferences(shot, graphicsPicture(*chart, kFirstWindow));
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
  const char *russian, *english;  // why, in each message
  const char* said;               // the display named in both
};

const NoDisplayCase kNoDisplayCases[] = {
    {"NoneSet", {}, "нет дисплея", "there is no display", "DISPLAY"},
    {"XServerNotThere",
     {"DISPLAY=:7777"},
     "дисплей не открывается",
     "cannot be opened",
     "DISPLAY=:7777"},
    {"WaylandNotThere",
     {"WAYLAND_DISPLAY=wayland-77", "XDG_RUNTIME_DIR=/tmp"},
     "дисплей не открывается",
     "cannot be opened",
     "WAYLAND_DISPLAY=wayland-77"},
    {"NeitherThere",
     {"DISPLAY=:7777", "WAYLAND_DISPLAY=wayland-77", "XDG_RUNTIME_DIR=/tmp"},
     "дисплей не открывается",
     "cannot be opened",
     "DISPLAY=:7777, WAYLAND_DISPLAY=wayland-77"},
    {"NoSuchDriver",
     {"SDL_VIDEODRIVER=nonesuch"},
     "нет годного видеодрайвера",
     "no usable video driver",
     "SDL_VIDEODRIVER=nonesuch"},
};

class WindowWithoutDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

// In Russian, then in English, each line naming the display.
TEST_P(WindowWithoutDisplay, SaysWhyInRussianThenEnglishAndFails) {
  const NoDisplayCase& c = GetParam();
  std::vector<std::string> env{"LANG=C.UTF-8", "HOME=/tmp"};
  env.insert(env.end(), c.env.begin(), c.env.end());
  CommandResult r = runCommand({VECTORIUM_PROGRAM, "--window"}, env);
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
  std::string russian = r.err.substr(0, r.err.find('\n')), english = r.err.substr(russian.size());
  for (const char* part : {"не удаётся открыть окно", c.russian, c.said})
    EXPECT_NE(russian.find(part), std::string::npos) << russian;
  for (const char* part : {"Cannot open the window", c.english, c.said})
    EXPECT_NE(english.find(part), std::string::npos) << english;
}

INSTANTIATE_TEST_SUITE_P(Displays, WindowWithoutDisplay, ::testing::ValuesIn(kNoDisplayCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
