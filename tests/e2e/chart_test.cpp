// График on a real terminal: the chart of the result in hand as symbols over
// the whole screen but its bottom row, kept by --capture as a PNG that is
// the chart pixel for pixel, and one key back to the menu.

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "chart_picture.h"
#include "colour_depths.h"
#include "graphics_pane.h"
#include "png_image.h"
#include "support/main_menu_screens.h"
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

}  // namespace
