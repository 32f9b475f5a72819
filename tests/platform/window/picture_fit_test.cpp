// Where the PC's picture goes in windows of various sizes.

#include "platform/window/picture_fit.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct FitCase {
  const char* name;
  int pictureW, pictureH, outW, outH;
  PictureFit want;
};

void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.name;
}

const FitCase kFitCases[] = {
    // The graphics screen, 4:3 already: one scale, centred.
    {"GraphicsExact", 640, 480, 640, 480, {1, 1, 0, 0, 640, 480}},
    {"GraphicsDoubledWithSideBars", 640, 480, 1440, 960, {2, 2, 80, 0, 1280, 960}},
    {"GraphicsFullHd", 640, 480, 1920, 1080, {2, 2, 320, 60, 1280, 960}},
    {"GraphicsJustShortOfTriple", 640, 480, 1919, 1440, {2, 2, 319, 240, 1280, 960}},
    // The text screen where no pair of whole scales comes near 4:3: one scale.
    {"TextSingle", 720, 400, 720, 480, {1, 1, 0, 40, 720, 400}},
    {"TextDoubled", 720, 400, 1440, 960, {2, 2, 0, 80, 1440, 800}},
    {"TextFullHd", 720, 400, 1920, 1080, {2, 2, 240, 140, 1440, 800}},
    // Room for rows stretched by 3/2 or 5/4: the PC's 4:3 comes back.
    {"TextQhd", 720, 400, 2560, 1440, {2, 3, 560, 120, 1440, 1200}},
    {"Text4k", 720, 400, 3840, 2160, {4, 5, 480, 80, 2880, 2000}},
    // A window smaller than the picture: scale 1, centred, cut at the edges.
    {"TextInATinyWindow", 720, 400, 320, 200, {1, 1, -200, -100, 720, 400}},
};

class PictureFitTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(PictureFitTable, ScalesByWholeNumbersAndCentres) {
  const FitCase& c = GetParam();
  EXPECT_EQ(fitPicture(c.pictureW, c.pictureH, c.outW, c.outH), c.want);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PictureFitTable, ::testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
