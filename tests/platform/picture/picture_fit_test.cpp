// Where the PC's picture goes in windows of various sizes, and the window's
// first size on various desktops.

#include "platform/picture/picture_fit.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const WindowSize& s, std::ostream* os) {
  *os << s.width << 'x' << s.height;
}

namespace {

struct FitCase {
  const char* name;
  int outW, outH;
  PictureFit want;
};

void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.name;
}

const FitCase kFitCases[] = {
    // Whole-number sizes of the graphics screen: pixel for pixel, as they were.
    {"Exact", 640, 480, {0, 0, 640, 480}},
    {"DoubledWithSideBars", 1440, 960, {80, 0, 1280, 960}},
    {"Sxga1280x1024", 1280, 1024, {0, 32, 1280, 960}},
    {"Qhd2560x1440", 2560, 1440, {320, 0, 1920, 1440}},
    // Within 5% of filling: the whole-number size, not a stretch of a few per cent.
    {"Wide1600x1000", 1600, 1000, {160, 20, 1280, 960}},
    {"JustWithinTheSnap", 1000, 500, {180, 10, 640, 480}},
    {"DoubleJustWithinTheSnap", 1400, 1010, {60, 25, 1280, 960}},
    {"TripleJustWithinTheSnap", 2100, 1515, {90, 37, 1920, 1440}},
    // Just beyond it: stretched, as any other size.
    {"DoubleJustBeyondTheSnap", 1400, 1011, {26, 0, 1348, 1011}},
    {"TripleJustBeyondTheSnap", 2100, 1516, {39, 0, 2021, 1516}},
    // Any other size: the largest 4:3 box, centred.
    {"JustShortOfTriple", 1919, 1440, {0, 0, 1919, 1439}},
    {"Laptop1366x768", 1366, 768, {171, 0, 1024, 768}},
    {"FullHd", 1920, 1080, {240, 0, 1440, 1080}},
    {"Xga1024x768", 1024, 768, {0, 0, 1024, 768}},
    {"TallWindow", 800, 1000, {0, 200, 800, 600}},
    {"RoundedToThePixel", 1000, 551, {132, 0, 735, 551}},
    {"TinyWindow", 320, 200, {26, 0, 267, 200}},
};

class PictureFitTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(PictureFitTable, FillsAt4To3Centred) {
  const FitCase& c = GetParam();
  EXPECT_EQ(fitPicture(c.outW, c.outH), c.want);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PictureFitTable, ::testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FirstSizeCase {
  const char* name;
  int usableW, usableH;
  WindowSize want;
};

void PrintTo(const FirstSizeCase& c, std::ostream* os) {
  *os << c.name;
}

const FirstSizeCase kFirstSizeCases[] = {
    // 85% of the usable height.
    {"Xga1024x768", 1024, 768, {869, 652}},
    {"Wide1600x1000", 1600, 1000, {1133, 850}},
    {"Qhd2560x1440", 2560, 1440, {1632, 1224}},
    {"LaptopBelowAPanel", 1366, 738, {836, 627}},
    // Twice the graphics screen just over 90% or just under 80% of the height.
    {"TwiceJustOver90Percent", 1600, 1066, {1208, 906}},
    {"TwiceJustUnder80Percent", 1600, 1201, {1360, 1020}},
    // Twice the graphics screen where that is 80-90% of the height.
    {"Uxga1600x1200", 1600, 1200, {1280, 960}},
    {"FullHd", 1920, 1080, {1280, 960}},
    {"TwiceJustUnder90Percent", 1600, 1067, {1280, 960}},
    // Never below 720x540, where the desktop has room for it.
    {"Svga800x600", 800, 600, {720, 540}},
    {"JustAboveTheLeast", 1024, 637, {721, 541}},
    // Never beyond the usable area.
    {"Vga640x480", 640, 480, {640, 480}},
    {"Narrow", 700, 1000, {700, 525}},
};

class FirstWindowSizeTable : public ::testing::TestWithParam<FirstSizeCase> {};

TEST_P(FirstWindowSizeTable, Is4To3AtMostTheUsableArea) {
  const FirstSizeCase& c = GetParam();
  EXPECT_EQ(firstWindowSize(c.usableW, c.usableH), c.want);
}

INSTANTIATE_TEST_SUITE_P(Desktops, FirstWindowSizeTable, ::testing::ValuesIn(kFirstSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
