/*
 * Checks how a text screen is turned into characters and attribute digits, and how a capture
 * numbers the files it writes. One sample screen, blank but for a few telling cells, feeds the
 * format tests and the file tests. The file tests expect what captureText and captureAttributes
 * return, so it is the format tests that pin the bytes themselves. Each file test works under a
 * root folder that is removed before and after it.
 */
#include "platform/capture/capture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

TextScreen sampleScreen() {
  TextScreen s{};
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col) {
      s.charAt(col, row) = ' ';
      s.attrAt(col, row) = 0x07;
    }
  s.charAt(1, 1) = 0x8F;  // П
  s.charAt(2, 1) = 'k';
  s.charAt(80, 1) = 0xC9;  // ╔
  s.charAt(3, 2) = 0x00;   // blank
  s.charAt(4, 2) = 0x1B;   // the PC's left arrow glyph
  // The two marked attributes sit at opposite corners, so swapped axes or a count off by one would
  // move them.
  s.attrAt(1, 1) = 0x1E;
  s.attrAt(80, 25) = 0xCF;
  return s;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(CaptureFormat, TextIsTwentyFiveUtf8LinesOfEightyCharacters) {
  std::string text = captureText(sampleScreen());
  ASSERT_EQ(text.back(), '\n');
  std::vector<std::string> rows = lines(text);
  ASSERT_EQ(rows.size(), 25u);
  // Eighty characters but 83 bytes: П takes two in UTF-8, k one, the spaces 77 and ╔ three.
  EXPECT_EQ(rows[0], "Пk" + std::string(77, ' ') + "╔");
  // The 0x00 in column 3 comes out as a space, so three spaces stand before the arrow: 3 + 1 + 76
  // = 80.
  EXPECT_EQ(rows[1], "   ←" + std::string(76, ' '));
  EXPECT_EQ(rows[24], std::string(80, ' '));
}

TEST(CaptureFormat, AttributesAreUppercaseHexPairs) {
  std::vector<std::string> rows = lines(captureAttributes(sampleScreen()));
  ASSERT_EQ(rows.size(), 25u);
  for (const std::string& r : rows) EXPECT_EQ(r.size(), 160u);
  EXPECT_EQ(rows[0].substr(0, 4), "1E07");
  // Two digits a cell: offset 156 is 78 cells in, which leaves columns 79 and 80.
  EXPECT_EQ(rows[24].substr(156), "07CF");
}

class CaptureFiles : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time out of each other's folder.
    root =
        std::filesystem::temp_directory_path() / ("vectorium-capture-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  static std::string read(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

  std::filesystem::path root;
};

TEST_F(CaptureFiles, NumberedInOrderSkippingUnchangedScreens) {
  std::string error;
  // Neither "new" nor "dir" exists yet, so open has to make the whole path.
  auto capture = ScreenCapture::open((root / "new" / "dir").string(), error);
  ASSERT_TRUE(capture) << error;
  TextScreen s = sampleScreen();
  capture->record(s);
  s.cursorCol = 40;  // the cursor alone is not a new screen
  capture->record(s);
  s.charAt(2, 1) = 'K';
  capture->record(s);
  EXPECT_EQ(capture->written(), 2);

  std::filesystem::path dir = root / "new" / "dir";
  EXPECT_EQ(read(dir / "0001.txt"), captureText(sampleScreen()));
  EXPECT_EQ(read(dir / "0001.attr"), captureAttributes(sampleScreen()));
  EXPECT_EQ(read(dir / "0002.txt"), captureText(s));
  EXPECT_FALSE(std::filesystem::exists(dir / "0003.txt"));
}

TEST_F(CaptureFiles, GraphicsScreensShareTheNumbering) {
  std::string error;
  auto capture = ScreenCapture::open(root.string(), error);
  ASSERT_TRUE(capture) << error;
  TextScreen s = sampleScreen();
  capture->record(s);
  Framebuffer fb{};
  fb.active = true;
  fb.changes = 7;
  capture->recordGraphics(fb);
  capture->recordGraphics(fb);  // unchanged: no new file
  // A screen is compared with the last thing captured, of either kind. With the picture in
  // between, the text of 0001 is written once more as 0003.
  capture->record(s);           // the same text again, but after a picture
  EXPECT_EQ(capture->written(), 3);
  EXPECT_TRUE(std::filesystem::exists(root / "0001.txt"));
  EXPECT_TRUE(std::filesystem::exists(root / "0002.png"));
  EXPECT_EQ(read(root / "0003.txt"), captureText(s));
}

TEST_F(CaptureFiles, ADirectoryThatCannotBeMadeIsAnErrorAtOpen) {
  std::filesystem::create_directories(root);
  // The temporary stream closes at the end of this statement, so the file is there before open is
  // tried on it and on a path through it.
  std::ofstream(root / "file") << "x";
  std::string error;
  EXPECT_FALSE(ScreenCapture::open((root / "file").string(), error));
  EXPECT_NE(error.find("capture directory"), std::string::npos);
  EXPECT_FALSE(ScreenCapture::open((root / "file" / "sub").string(), error));
}

}  // namespace
