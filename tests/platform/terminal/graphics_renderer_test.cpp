/*
 * Draws pictures into a 640x480 framebuffer of sixteen colours, renders them as terminal output
 * and reads that output back to compare it with the framebuffer. Sixel output goes through a
 * decoder to pixels, kitty output through its chunks, base64 and libpng to RGB, and symbols to
 * rows of cells. The fixtures prepare the screen before each test, and renderGraphics fits the
 * picture into a GraphicsArea, given as cells and the size of one cell in pixels. The last tests
 * need no framebuffer: they cover the choice of output from the environment and from an option's
 * text.
 */
#include "platform/terminal/graphics_renderer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "drawn_chart_test.h"
#include "platform/capture/png_capture.h"
#include "platform/graphics/graphics.h"
#include "platform/terminal/sixel_image.h"
#include "platform/text/cp866.h"
#include "platform/virtual_pc.h"
#include "sixel_decoder.h"
#include "support/graphics_mode_test.h"
#include "support/test_seed.h"
#include "symbol_cells.h"
namespace {

// A fault is reported without stopping the test, and the picture read so far is still returned, so
// callers assert its width and height before they look at pixels.
SixelPicture decodeSixel(const std::string& s) {
  std::string fault;
  SixelPicture pic = readSixel(s, fault);
  EXPECT_EQ(fault, "");
  return pic;
}

// A PNG in memory as 8-bit RGB pixels.
std::vector<uint8_t> decodePng(const std::string& bytes, int& width, int& height) {
  // libpng's simplified interface wants the structure zeroed and its version set before the first
  // call. On failure the result is empty and width and height keep the caller's values, so a
  // caller that starts them at 0 fails its own size check.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  // Set between the two calls: the header has been read by now, and PNG_IMAGE_SIZE and the final
  // read both go by this format, three bytes a pixel with no gap between rows.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return rgb;
}

// Base64 read strictly: whole groups of four, "=" only in the last group and
// only as much as its bytes leave, the bits past the last byte zero. Nothing
// for any other text.
std::optional<std::string> strictBase64(const std::string& text) {
  static const std::string kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Empty text passes and gives an empty string, not nullopt.
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  for (size_t at = 0; at < text.size(); at += 4) {
    const bool last = at + 4 == text.size();
    int pad = 0;
    uint32_t bits = 0;
    for (size_t k = 0; k < 4; ++k) {
      const char c = text[at + k];
      // An "=" anywhere else falls through to the digit search, where it is not found and the text
      // is refused. The shift keeps the group 24 bits wide, so the bytes are taken from the same
      // places with or without padding.
      if (c == '=' && last && k >= 2) {
        ++pad;
        bits <<= 6;
        continue;
      }
      const size_t v = kDigits.find(c);
      // The second condition refuses a digit after padding, as in "QQ=A".
      if (v == std::string::npos || pad > 0) return std::nullopt;
      bits = bits << 6 | static_cast<uint32_t>(v);
    }
    // One "=" leaves two bytes and two "=" leave one, so the low 8 or 16 bits must be zero. "QQ=="
    // makes 0x410000 and gives "A"; "QR==" makes 0x411000 and is refused, though a lax decoder
    // would also read "A".
    if ((pad == 1 && (bits & 0xFF)) || (pad == 2 && (bits & 0xFFFF))) return std::nullopt;
    for (int k = 0; k < 3 - pad; ++k) out += static_cast<char>(bits >> (16 - 8 * k) & 0xFF);
  }
  return out;
}

using ChartImage = DrawnChartTest;

TEST_F(ChartImage, SixelIsTheScreenInItsOwnSixteenColoursScaledByWholePixels) {
  struct Case {
    GraphicsArea area;
    int width, height;
  };
  // The area's pixels bound the picture and its shape is kept. In the second case 200x59 cells of
  // 10x20 are 2000x1180 pixels; the height is the tighter bound, 1176 is the largest multiple of 6
  // in it, and 1176 / 480 = 2.45 gives 640 * 2.45 = 1568 across. In the third, 640x384 pixels
  // allow a scale of 0.8.
  const Case cases[] = {
      {{80, 24, 10, 20}, 640, 480},     // one to one
      {{200, 59, 10, 20}, 1568, 1176},  // 2.45 times, six-row bands within 1180 pixels
      {{80, 24, 8, 16}, 512, 384},      // smaller than the screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.area.cols << "x" << c.area.rows << " cells of "
                                    << c.area.cellWidth << "x" << c.area.cellHeight);
    SixelPicture pic = decodeSixel(
        renderGraphics(framebuffer(), TerminalGraphics::Sixel, c.area, ColourDepth::Ansi16));
    ASSERT_EQ(pic.width, c.width);
    ASSERT_EQ(pic.height, c.height);
    for (const auto& [n, rgb] : pic.registers) {
      ASSERT_LT(n, 16);
      const Rgb& want = kVgaPalette[n];
      // Sixel registers hold percentages, so a channel of 170 is 66.67 and must arrive as 67: half
      // a unit is the largest rounding error.
      EXPECT_NEAR(rgb.r, want.r * 100 / 255.0, 0.5) << "register " << n;
      EXPECT_NEAR(rgb.g, want.g * 100 / 255.0, 0.5) << "register " << n;
      EXPECT_NEAR(rgb.b, want.b * 100 / 255.0, 0.5) << "register " << n;
    }
    const Framebuffer& fb = framebuffer();
    int wrong = 0;
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x) {
        int p = pic.at(x, y);
        ASSERT_GE(p, 0) << "pixel " << x << "," << y << " never set";
        ASSERT_TRUE(pic.registers.count(p));
        // Compared only when the picture is at least as wide as the screen, since shrinking merges
        // several source pixels into one. At 1568 across, x = 2 lies over source column 0 and x =
        // 3 over column 1. Mismatches are counted and reported once, as there may be over a
        // million.
        if (c.width >= kGraphicsWidth &&
            p != fb.shownAt(x * kGraphicsWidth / pic.width, y * kGraphicsHeight / pic.height))
          ++wrong;
      }
    EXPECT_EQ(wrong, 0) << "pixels not the screen's pixel under them";
  }
}

TEST_F(ChartImage, SixelShrunkKeepsTheThinLines) {
  // The axes and the tick marks are one pixel wide.
  SixelPicture pic = decodeSixel(
      renderGraphics(framebuffer(), TerminalGraphics::Sixel, {80, 24, 8, 16}, ColourDepth::Ansi16));
  const Framebuffer& fb = framebuffer();
  // At 512x384 the scale is 0.8, so source row 310 lands on row 248 and source column 30 on column
  // 24.
  int axisRow = 310 * pic.height / kGraphicsHeight, axisCol = 30 * pic.width / kGraphicsWidth;
  for (int x = 40; x < kGraphicsWidth; x += 5) {
    // Places where the source row itself is not yellow are passed over. The vertical axis below
    // has no such condition: it must be yellow at each row sampled.
    if (fb.shownAt(x, 310) == YELLOW) {
      EXPECT_EQ(pic.at(x * pic.width / kGraphicsWidth, axisRow), YELLOW) << x;
    }
  }
  for (int y = 60; y < 310; y += 3)
    EXPECT_EQ(pic.at(axisCol, y * pic.height / kGraphicsHeight), YELLOW) << y;
}

// Bands of mixed colours in every proportion, one pixel in another colour
// within a run of one: each band's commonest colour is painted across it,
// the others laid over it, and every pixel must still end in its own colour.
using SixelBands = GraphicsModeTest;

TEST_F(SixelBands, LaidOverTheirCommonestColourShowEveryPixelsOwn) {
  // The seed goes into the trace, so a failing picture can be drawn again. The standard fixes the
  // numbers mt19937 gives for a seed, and they are reduced with % because the library's
  // distributions may differ between implementations.
  const unsigned seed = testSeed();
  SCOPED_TRACE(seedTrace(seed));
  std::mt19937 random(seed);
  for (int y = 0; y < kGraphicsHeight; ++y)
    for (int x = 0; x < kGraphicsWidth; ++x) {
      // Rows of noise among many colours, of noise between two, and of one
      // colour with a few odd pixels.
      int kind = y / 24 % 3;
      // The kinds change every 24 source rows, which is four whole sixel bands at 1x and eight at
      // 2x, so no band mixes two kinds. In the third kind about one pixel in fifty is drawn at
      // random.
      int colour = kind == 0   ? static_cast<int>(random() % 16)
                   : kind == 1 ? (random() % 2 ? GREEN : MAGENTA)
                               : (random() % 50 ? y / 72 % 16 : static_cast<int>(random() % 16));
      putpixel(x, y, colour);
    }
  const Framebuffer& fb = framebuffer();
  // The first area gives 640x480 and the second, 1600x960 pixels, gives 1280x960: scales 1 and 2.
  // Both are whole, so dividing by the scale finds the exact source pixel.
  for (const GraphicsArea& area : {GraphicsArea{80, 24, 10, 20}, GraphicsArea{160, 48, 10, 20}}) {
    std::string out = renderGraphics(fb, TerminalGraphics::Sixel, area, ColourDepth::Ansi16);
    SixelPicture pic = decodeSixel(out);
    ASSERT_EQ(pic.width % kGraphicsWidth, 0);
    int scale = pic.width / kGraphicsWidth, wrong = 0;
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x) wrong += pic.at(x, y) != fb.shownAt(x / scale, y / scale);
    EXPECT_EQ(wrong, 0) << "pixels not in their own colour at " << scale << "x";
    // Each band opens with one colour across its whole width: after the
    // colour registers, and after each band's end.
    std::string across = "!" + std::to_string(pic.width) + "~";
    // The last ";2;" belongs to the last register definition, so the next "#" after it selects the
    // first band's first colour. From there each "-" ends a band, and the "#" after it opens the
    // next.
    size_t bands = 0, at = out.rfind(";2;");
    for (; at != std::string::npos; at = out.find('-', at + 1)) {
      size_t colour = out.find('#', at);
      // Skips the register's number to reach the data. It must be a repeat over the full width of
      // "~", the character that sets all six pixels of a column.
      size_t first = out.find_first_not_of("0123456789", colour + 1);
      if (out.compare(first, across.size(), across) == 0) ++bands;
    }
    EXPECT_EQ(bands, static_cast<size_t>(pic.height / 6));
  }
}

using SixelShrunk = GraphicsModeTest;

// One-pixel lines on every source row, and on every source column, three
// apart in colours that take turns: shrunk, each keeps its colour on a whole
// target row (column) at its place, wherever the source rows (columns)
// merging into it begin.
TEST_F(SixelShrunk, AOnePixelLineKeepsItsColourOnAnyRowAndColumn) {
  struct Size {
    int width, height;
  };
  const Size sizes[] = {{512, 384}, {400, 300}, {600, 450}};
  const int colours[] = {LIGHTRED, LIGHTGREEN, LIGHTCYAN};
  constexpr int kApart = 3;
  for (const Size& size : sizes)
    for (bool across : {true, false})
      for (int first = 0; first < kApart; ++first) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << ", "
                                        << (across ? "rows" : "columns") << " from " << first);
        // Lines left from the previous pass would stand in the gaps between these, so each pass
        // begins with the fixture's SetUp again.
        SetUp();
        const int lines = across ? kGraphicsHeight : kGraphicsWidth;
        for (int at = first; at < lines; at += kApart) {
          // Neighbouring lines differ in colour and the same colour returns only nine lines on. A
          // neighbour that lands within the rows searched below therefore cannot pass for the line
          // looked for.
          setcolor(colours[at / kApart % 3]);
          if (across)
            line(0, at, kGraphicsWidth - 1, at);
          else
            line(at, 0, at, kGraphicsHeight - 1);
        }
        // Called directly, not through renderGraphics, so that the target size is exactly the one
        // in the table.
        SixelPicture pic = decodeSixel(sixelImage(framebuffer(), size.width, size.height));
        ASSERT_EQ(pic.width, size.width);
        ASSERT_EQ(pic.height, size.height);
        const int targets = across ? pic.height : pic.width;
        const int along = across ? pic.width : pic.height;
        for (int at = first; at < lines; at += kApart) {
          const int colour = colours[at / kApart % 3];
          // Rounding may put the line one row to either side. Source row 7 of 480 at 300 rows
          // gives 2100 / 480 = 4, so rows 3, 4 and 5 are tried, and one of them must have the
          // colour along its full length.
          const int near = at * targets / lines;
          bool kept = false;
          for (int t = std::max(0, near - 1); t <= std::min(targets - 1, near + 1); ++t) {
            bool whole = true;
            for (int k = 0; k < along && whole; ++k)
              whole = (across ? pic.at(k, t) : pic.at(t, k)) == colour;
            kept = kept || whole;
          }
          EXPECT_TRUE(kept) << "the line on source " << (across ? "row " : "column ") << at
                            << " is lost";
        }
      }
}

// The kitty sequences' payload, each chunk checked on the way.
std::string kittyPayload(const std::string& out) {
  // Each sequence is ESC _G, the keys, ";", base64 data and ESC \. Only the first must describe
  // the image, and its c=64,r=24 ties this helper to an area of 80x24 cells of 10x20.
  std::string payload;
  size_t at = 0;
  bool first = true, last = false;
  while (at < out.size()) {
    EXPECT_EQ(out.compare(at, 3, "\x1b_G"), 0) << "at " << at;
    size_t end = out.find("\x1b\\", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a sequence without its end";
      break;
    }
    std::string chunk = out.substr(at + 3, end - at - 3);
    size_t semi = chunk.find(';');
    std::string keys = chunk.substr(0, semi);
    if (first) {
      EXPECT_NE(keys.find("a=T"), std::string::npos) << keys;
      EXPECT_NE(keys.find("f=100"), std::string::npos) << keys;
      EXPECT_NE(keys.find("q=2"), std::string::npos) << "no answers to read: " << keys;
      EXPECT_NE(keys.find("c=64,r=24"), std::string::npos) << keys;
    }
    // The kitty protocol allows at most 4096 bytes of encoded data in a chunk.
    EXPECT_LE(chunk.size() - semi - 1, 4096u);
    EXPECT_FALSE(last) << "a chunk after the last";
    // m=0 marks the final chunk, and a picture that fits in a single sequence must carry it too.
    // Empty output fails the check after the loop.
    last = keys.find("m=0") != std::string::npos;
    payload += chunk.substr(semi + 1);
    first = false;
    // The next sequence must start right here: stray bytes between two chunks fail the comparison
    // at the top of the loop.
    at = end + 2;
  }
  EXPECT_TRUE(last);
  return payload;
}

// The chart, and pixels added under it until its PNG's length leaves each
// remainder by three, so that the payload ends with no padding, one "=" and
// two: each time it decodes strictly to the framebuffer's PNG exactly.
TEST_F(ChartImage, KittyIsThePngOfTheScreenInChunks) {
  for (size_t remainder : {0u, 1u, 2u}) {
    SCOPED_TRACE(testing::Message() << "PNG length " << remainder << " past a multiple of 3");
    // The colour is never 0, and the loop gives up at the end of the row, which the assertion on
    // the remainder then catches. Pixels from an earlier remainder stay, so a later pass redraws
    // them unchanged before it adds more.
    for (int x = 0; x < kGraphicsWidth && framebufferPng(framebuffer()).size() % 3 != remainder;
         ++x)
      putpixel(x, kGraphicsHeight - 1, x % 15 + 1);
    const std::string png = framebufferPng(framebuffer());
    ASSERT_EQ(png.size() % 3, remainder);
    std::string out = renderGraphics(framebuffer(), TerminalGraphics::Kitty, {80, 24, 10, 20},
                                     ColourDepth::TrueColour);
    // The pixels uncompressed would take 153,600 bytes even at four bits each, so this bound also
    // shows that the PNG is compressed.
    EXPECT_LT(out.size(), 100'000u);
    std::optional<std::string> decoded = strictBase64(kittyPayload(out));
    ASSERT_TRUE(decoded) << "the payload is not strict base64";
    EXPECT_TRUE(*decoded == png) << "the payload is not the framebuffer's PNG";
    int width = 0, height = 0;
    std::vector<uint8_t> rgb = decodePng(*decoded, width, height);
    ASSERT_EQ(width, kGraphicsWidth);
    ASSERT_EQ(height, kGraphicsHeight);
    const Framebuffer& fb = framebuffer();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const Rgb& want = kVgaPalette[fb.shownAt(x, y)];
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        ASSERT_TRUE(p[0] == want.r && p[1] == want.g && p[2] == want.b) << x << "," << y;
      }
  }
}

// Gives its tests a picture of two flat halves, so the colours expected in the output are known.
// The base SetUp comes first because the drawing calls need the graphics mode, and the fill style
// must be set before bar uses it.
class GraphicsRendererTest : public GraphicsModeTest {
 protected:
  void SetUp() override {
    GraphicsModeTest::SetUp();
    setfillstyle(SOLID_FILL, LIGHTRED);
    bar(0, 0, 319, 479);  // the left half light red, the right half background
  }
};

TEST_F(GraphicsRendererTest, SymbolsKeepThePicturesShapeOnTheCells) {
  struct Case {
    GraphicsArea area;
    size_t cols, rows;
  };
  // The size comes from pixels, not cells: 24 rows of 20 are 480 high, so the picture is 640 wide,
  // which is 64 columns of 10. With square cells 240 pixels of height allow 320 of width, or 32
  // columns. In the last case a column covers one pixel and a row two, which keeps the shape in
  // cells twice as tall as wide.
  const Case cases[] = {
      {{80, 24, 10, 20}, 64, 24},   // tall cells: twice as many columns as rows would give
      {{80, 24, 0, 0}, 64, 24},     // unknown cells count as 10x20
      {{200, 24, 10, 10}, 32, 24},  // square cells
      {{40, 60, 10, 20}, 40, 15},   // narrow terminal: the width bounds it
      // More cells than pixels: at most a cell a pixel.
      {{30000, 20000, 10, 20}, 640, 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.area.cols << "x" << c.area.rows << " cells of "
                                    << c.area.cellWidth << "x" << c.area.cellHeight);
    std::string out =
        renderGraphics(framebuffer(), TerminalGraphics::Symbols, c.area, ColourDepth::TrueColour);
    std::vector<SymbolRow> rows = readSymbolCells(out);
    EXPECT_EQ(rows.size(), c.rows);
    for (const SymbolRow& row : rows) EXPECT_EQ(row.size(), c.cols);
  }
}

TEST_F(GraphicsRendererTest, SymbolsShowTheVgaColoursAtTheDepthGiven) {
  // The right half was never drawn on, so it takes the new background and puts blue into the
  // output.
  setbkcolor(BLUE);
  GraphicsArea area{80, 24, 10, 20};
  std::string truecolour =
      renderGraphics(framebuffer(), TerminalGraphics::Symbols, area, ColourDepth::TrueColour);
  EXPECT_NE(truecolour.find("255;85;85"), std::string::npos) << "light red";
  EXPECT_NE(truecolour.find("0;0;170"), std::string::npos) << "the background, blue";
  std::string indexed =
      renderGraphics(framebuffer(), TerminalGraphics::Symbols, area, ColourDepth::Palette256);
  readSymbolCells(indexed);
  EXPECT_EQ(indexed.find(";2;"), std::string::npos) << "no 24-bit colours";
  EXPECT_NE(indexed.find("5;"), std::string::npos);
  EXPECT_EQ(truecolour.substr(truecolour.size() - 4), "\x1b[0m") << "attributes reset after";
}

TEST_F(GraphicsRendererTest, ImagesAreSixelOrKittySequences) {
  GraphicsArea area{80, 24, 10, 20};
  std::string sixel =
      renderGraphics(framebuffer(), TerminalGraphics::Sixel, area, ColourDepth::TrueColour);
  // Stops the test on short output, where the substr calls below would throw or compare nonsense.
  ASSERT_GT(sixel.size(), 4u);
  EXPECT_EQ(sixel.substr(0, 2), "\x1bP");
  EXPECT_EQ(sixel.substr(sixel.size() - 2), "\x1b\\");
  // The raster attributes: a pixel aspect of 1 to 1, then the width and height in pixels.
  EXPECT_NE(sixel.find("\"1;1;640;480"), std::string::npos) << "64x24 cells of 10x20";

  std::string kitty =
      renderGraphics(framebuffer(), TerminalGraphics::Kitty, area, ColourDepth::TrueColour);
  ASSERT_GT(kitty.size(), 4u);
  EXPECT_EQ(kitty.substr(0, 3), "\x1b_G");
  EXPECT_NE(kitty.find("c=64,r=24"), std::string::npos);
}

TEST_F(GraphicsRendererTest, NoCellsNoOutput) {
  for (TerminalGraphics mode :
       {TerminalGraphics::Symbols, TerminalGraphics::Sixel, TerminalGraphics::Kitty}) {
    SCOPED_TRACE(std::string(terminalGraphicsName(mode)));
    // No columns means no room for a picture, and the result must be wholly empty, without even an
    // introducer.
    EXPECT_EQ(renderGraphics(framebuffer(), mode, {0, 24}, ColourDepth::TrueColour), "");
  }
}

TEST(TerminalGraphicsTest, TheTerminalIsAskedForImagesExceptInsideTmuxScreenOrTheConsole) {
  struct Case {
    std::vector<const char*> env;
    bool asked;
  };
  // The fourth row sets two signs against each other: TMUX wins over a TERM that names a terminal
  // with images. With no variables at all the terminal is still asked.
  const Case cases[] = {
      {{"TERM=xterm-256color"}, true},
      {{}, true},
      {{"TERM=xterm-kitty"}, true},
      {{"TERM=xterm-kitty", "TMUX=/tmp/tmux-0/default,1,0"}, false},
      {{"TERM=tmux-256color"}, false},
      {{"TERM=screen.xterm-256color"}, false},
      {{"TERM=linux"}, false},
  };
  for (const Case& c : cases) {
    std::string env;
    for (const char* v : c.env) env += (env.empty() ? "" : " ") + std::string(v);
    SCOPED_TRACE(env.empty() ? "empty environment" : env);
    std::vector<char*> envp;
    for (const char* v : c.env) envp.push_back(const_cast<char*>(v));
    // The array has the form of a process environment, so a null pointer marks its end.
    envp.push_back(nullptr);
    EXPECT_EQ(mayAskForImages(envp.data()), c.asked);
  }
}

TEST(TerminalGraphicsTest, ParsesTheOptionsValue) {
  EXPECT_EQ(parseTerminalGraphics("symbols"), TerminalGraphics::Symbols);
  EXPECT_EQ(parseTerminalGraphics("sixel"), TerminalGraphics::Sixel);
  EXPECT_EQ(parseTerminalGraphics("kitty"), TerminalGraphics::Kitty);
  // Names match exactly, in lower case; other text gives nullopt, not a default.
  EXPECT_EQ(parseTerminalGraphics("Sixel"), std::nullopt);
  EXPECT_EQ(parseTerminalGraphics(""), std::nullopt);
}

}  // namespace
