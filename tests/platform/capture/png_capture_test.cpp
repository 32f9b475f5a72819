/*
 * Draws with the graphics calls, writes the framebuffer as a PNG file and reads it back through
 * libpng to compare pixels with the VGA palette. The file names are relative, so the tests count
 * on TempDir making its folder the current one.
 */
#include "platform/capture/png_capture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/graphics/vga_palette.h"
#include "platform/virtual_pc.h"
#include "support/graphics_mode_test.h"
#include "support/temp_dir.h"
namespace {

struct Image {
  unsigned width = 0, height = 0;
  std::vector<png_byte> rgb;
  Rgb at(int x, int y) const {
    // Three bytes a pixel and no padding between rows: (320, 300) in a width of 640 starts at byte
    // (300 * 640 + 320) * 3 = 576960.
    const png_byte* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

Image readPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Image out;
  // A failed read gives width 0, so the caller's ASSERT on the width stops the test before at()
  // indexes an empty vector.
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  // Set between the two read calls: PNG_IMAGE_SIZE is worked out from the format, and finish_read
  // converts to it.
  image.format = PNG_FORMAT_RGB;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return {};
  out.width = image.width;
  out.height = image.height;
  return out;
}

class PngCaptureTest : public GraphicsModeTest {
 protected:
  TempDir dir;
};

TEST_F(PngCaptureTest, ReadsBackAs640x480InTheVgaColours) {
  for (int c = 0; c < 16; ++c) putpixel(40 * c, 100 + c, c);
  putpixel(639, 479, WHITE);
  setbkcolor(BLUE);  // background pixels show in it
  std::string error;
  ASSERT_TRUE(writeFramebufferPng(framebuffer(), "0001.png", error)) << error;
  Image image = readPng("0001.png");
  ASSERT_EQ(image.width, 640u);
  ASSERT_EQ(image.height, 480u);
  EXPECT_TRUE(image.at(0, 100) == kVgaPalette[BLUE]) << "colour 0 is the background";
  for (int c = 1; c < 16; ++c) EXPECT_TRUE(image.at(40 * c, 100 + c) == kVgaPalette[c]) << c;
  EXPECT_TRUE(image.at(639, 479) == kVgaPalette[WHITE]);
  EXPECT_TRUE(image.at(320, 300) == kVgaPalette[BLUE]);
  EXPECT_FALSE(std::filesystem::exists("0001.png.tmp"));
}

TEST_F(PngCaptureTest, AFileThatCannotBeWrittenIsReportedAndLeavesNothing) {
  std::string error;
  EXPECT_FALSE(writeFramebufferPng(framebuffer(), "missing/0001.png", error));
  EXPECT_NE(error.find("missing/0001.png"), std::string::npos) << error;
  // An empty folder shows both that "missing" was not made and that no temporary file stayed.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
