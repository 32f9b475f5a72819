// График on a real terminal: the chart of the result in hand as symbols over
// the whole screen but its bottom row, kept by --capture as a PNG that is
// the chart pixel for pixel, and one key back to the menu.

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "chart_picture.h"
#include "colour_depths.h"
#include "graphics_pane.h"
#include "platform/text/utf8.h"
#include "png_image.h"
#include "support/main_menu_screens.h"
#include "survey_screens.h"
#include "survey_test.h"

namespace {

std::optional<std::filesystem::path> newestPng(const std::filesystem::path& dir) {
  std::optional<std::filesystem::path> newest;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".png" && (!newest || entry.path() > *newest))
      newest = entry.path();
  return newest;
}

// Empty when the image shows the framebuffer's colours in every pixel.
std::string pixelDifferences(const RgbImage& image, const Framebuffer& fb) {
  if (image.width != kGraphicsWidth || image.height != kGraphicsHeight)
    return "the image is " + std::to_string(image.width) + "x" + std::to_string(image.height);
  std::ostringstream out;
  int count = 0;
  for (int y = 0; y < kGraphicsHeight; ++y)
    for (int x = 0; x < kGraphicsWidth; ++x) {
      uint32_t want = vgaRgb(fb.shownAt(x, y)), seen = image.at(x, y);
      if (seen != want && ++count <= 8)
        out << std::hex << "  (" << std::dec << x << "," << y << "): want " << std::hex << want
            << ", seen " << seen << "\n";
    }
  return count ? std::to_string(count) + " pixels differ:\n" + out.str() : "";
}

class Chart : public SurveyTest {};

TEST_F(Chart, OfTheResultAsSymbolsAndAsTheCapturedImageThenOneKeyBack) {
  std::string date;
  ASSERT_TRUE(makeResult("Иванов Иван", 1, date));
  tmux->sendKeys({"Right", "Right", "Right"});
  ASSERT_TRUE(waitForScreen(mainScreen(4)));
  tmux->sendKeys({"Enter"});
  ASSERT_TRUE(waitUntil(
      [&](const TermScreen& s) { return notAChartInSymbols(s, depth_.depth, "Иванов Иван"); }));

  // The image is written before the picture is sent to the terminal.
  std::optional<std::filesystem::path> png = newestPng(captures_);
  ASSERT_TRUE(png) << "no PNG in " << captures_;
  std::string error;
  std::optional<RgbImage> image = readPng(*png, error);
  ASSERT_TRUE(image) << error;
  // Question 1 on B, all else on A.
  EXPECT_EQ(pixelDifferences(*image, chartFor("Иванов Иван", {5, 5, 4, 2, 4})), "");

  tmux->sendKeys({"x"});
  ASSERT_TRUE(waitForScreen(mainScreen(4)));
  ASSERT_TRUE(waitForOwnCapture());
  // The menu itself takes the next key: nothing else waits for one.
  tmux->sendKeys({"Right"});
  ASSERT_TRUE(waitForScreen(mainScreen(5)));
}

// A record in the results file, restored with Чтение and drawn with График.
class ChartOfARecord : public SurveyTest {
 protected:
  void writeRecord() {
    std::vector<uint8_t> file = expectedFile({{"Петрова Анна", 2, "01.09.24", {2, 3, 8, 1, 6}}});
    std::ofstream(folder_ / "kvtfio.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
  }
  // From the main menu's first item: Чтение, the record, then График.
  Result openChart() {
    if (Result r = waitForScreen(mainScreen(1)); !r) return r;
    tmux->sendKeys({"Right", "Right", "Enter"});
    if (Result r = waitForScreen(savedList({"Петрова Анна"})); !r) return r;
    tmux->sendKeys({"Enter"});
    if (Result r = waitForScreen(mainScreen(3)); !r) return r;
    tmux->sendKeys({"Right", "Enter"});
    return Result(true);
  }
};

struct PaneSize {
  int cols, rows;
};

class ChartAtSize : public ChartOfARecord, public ::testing::WithParamInterface<PaneSize> {};

TEST_P(ChartAtSize, ItsWordsAreTextInTheirColoursAndItsColumnsSymbols) {
  writeRecord();
  PaneSetup pane;
  pane.cols = GetParam().cols;
  pane.rows = GetParam().rows;
  startProgram(kDepthSetups[0], pane);
  ASSERT_TRUE(openChart());
  ASSERT_TRUE(waitUntil(
      [&](const TermScreen& s) { return notAChartInSymbols(s, depth_.depth, "Петрова Анна"); }));
  // Scores 2 3 8 1 6: Человек light red, Знаковая система blue, the rest
  // light grey, each inside its bottom block.
  const int fill[] = {7, 7, 12, 1, 7};
  int pictureRows = GetParam().rows - 1;
  int pictureCols = 0;
  while (pictureCols < seen_.cols &&
         seen_.at(pictureCols + 1, pictureRows / 2).style.bg.kind != TermColour::Default)
    ++pictureCols;
  for (int s = 0; s < 5; ++s) {
    const TermCell& cell =
        seen_.at((80 + 120 * s) * pictureCols / 640 + 1, 295 * pictureRows / 480 + 1);
    TermColour want{TermColour::Rgb, vgaRgb(fill[s])};  // in 24-bit colour
    EXPECT_TRUE(cell.style.fg == want || cell.style.bg == want)
        << "column " << s << ": " << cell.style.describe();
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChartAtSize,
                         ::testing::Values(PaneSize{80, 25}, PaneSize{120, 40}, PaneSize{200, 60}),
                         [](const auto& info) {
                           return std::to_string(info.param.cols) + "x" +
                                  std::to_string(info.param.rows);
                         });

// The bytes the program writes for the chart on the Linux console: of the
// block symbols, only those its fonts have.
TEST_F(ChartOfARecord, OnTheLinuxConsoleOnlyTheBlocksItsFontsHave) {
  writeRecord();
  startProgramLogged({"Linux", Depth::Ansi8, "linux", ""});
  ASSERT_TRUE(openChart());
  ASSERT_TRUE(waitUntil(
      [&](const TermScreen& s) { return notAChartInSymbols(s, depth_.depth, "Петрова Анна"); }));
  std::u32string written = utf8ToU32(outputLog());
  const std::u32string console = U"█▀▄▌▐░▒▓";
  int blocks = 0;
  for (char32_t c : written)
    if (c >= U'\u2580' && c <= U'\u259F') {
      ++blocks;
      EXPECT_NE(console.find(c), std::u32string::npos)
          << "U+" << std::hex << static_cast<uint32_t>(c);
    }
  EXPECT_GT(blocks, 100);
}

}  // namespace
