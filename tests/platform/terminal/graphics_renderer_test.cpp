#include "platform/terminal/graphics_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/terminal/terminal_names.h"
#include "platform/virtual_pc.h"
#include "support/graphics_mode_test.h"
namespace {

class GraphicsRendererTest : public GraphicsModeTest {
 protected:
  void SetUp() override {
    GraphicsModeTest::SetUp();
    setfillstyle(SOLID_FILL, LIGHTRED);
    bar(0, 0, 319, 479);  // the left half light red, the right half background
  }
};

// Symbol output split into rows of visible characters, failing on any byte
// other than SGR sequences, CR LF between rows and printable UTF-8.
std::vector<std::u32string> symbolRows(const std::string& out) {
  std::vector<std::u32string> rows(1);
  for (size_t i = 0; i < out.size();) {
    unsigned char c = out[i];
    if (c == 0x1B) {
      EXPECT_EQ(out[i + 1], '[') << "at " << i;
      size_t end = out.find_first_not_of("0123456789;", i + 2);
      EXPECT_NE(end, std::string::npos);
      EXPECT_EQ(out[end], 'm') << "only colour and attribute sequences, at " << i;
      i = end + 1;
    } else if (c == '\r') {
      EXPECT_EQ(out[i + 1], '\n') << "at " << i;
      rows.emplace_back();
      i += 2;
    } else {
      EXPECT_GE(c, 0x20) << "a raw control byte at " << i;
      EXPECT_NE(c, 0x7F);
      int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
      char32_t u = extra ? c & (0x3F >> extra) : c;
      for (int k = 1; k <= extra; ++k) u = u << 6 | (out[i + k] & 0x3F);
      rows.back() += u;
      i += extra + 1;
    }
  }
  return rows;
}

TEST_F(GraphicsRendererTest, SymbolsKeepThePicturesShapeOnTheCells) {
  struct Case {
    GraphicsArea area;
    size_t cols, rows;
  };
  const Case cases[] = {
      {{80, 24, 10, 20}, 64, 24},   // tall cells: twice as many columns as rows would give
      {{80, 24, 0, 0}, 64, 24},     // unknown cells count as 10x20
      {{200, 24, 10, 10}, 32, 24},  // square cells
      {{40, 60, 10, 20}, 40, 15},   // narrow terminal: the width bounds it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.area.cols << "x" << c.area.rows << " cells of "
                                    << c.area.cellWidth << "x" << c.area.cellHeight);
    std::string out =
        renderGraphics(framebuffer(), TerminalGraphics::Symbols, c.area, ColourDepth::TrueColour);
    std::vector<std::u32string> rows = symbolRows(out);
    EXPECT_EQ(rows.size(), c.rows);
    for (const std::u32string& row : rows) EXPECT_EQ(row.size(), c.cols);
  }
}

TEST_F(GraphicsRendererTest, SymbolsShowTheVgaColoursAtTheDepthGiven) {
  setbkcolor(BLUE);
  GraphicsArea area{80, 24, 10, 20};
  std::string truecolour =
      renderGraphics(framebuffer(), TerminalGraphics::Symbols, area, ColourDepth::TrueColour);
  EXPECT_NE(truecolour.find("255;85;85"), std::string::npos) << "light red";
  EXPECT_NE(truecolour.find("0;0;170"), std::string::npos) << "the background, blue";
  std::string indexed =
      renderGraphics(framebuffer(), TerminalGraphics::Symbols, area, ColourDepth::Palette256);
  symbolRows(indexed);
  EXPECT_EQ(indexed.find(";2;"), std::string::npos) << "no 24-bit colours";
  EXPECT_NE(indexed.find("5;"), std::string::npos);
  EXPECT_EQ(truecolour.substr(truecolour.size() - 4), "\x1b[0m") << "attributes reset after";
}

TEST_F(GraphicsRendererTest, ImagesAreSixelOrKittySequences) {
  GraphicsArea area{80, 24, 10, 20};
  std::string sixel =
      renderGraphics(framebuffer(), TerminalGraphics::Sixel, area, ColourDepth::TrueColour);
  ASSERT_GT(sixel.size(), 4u);
  EXPECT_EQ(sixel.substr(0, 2), "\x1bP");
  EXPECT_EQ(sixel.substr(sixel.size() - 2), "\x1b\\");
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
    SCOPED_TRACE(graphicsName(mode));
    EXPECT_EQ(renderGraphics(framebuffer(), mode, {0, 24}, ColourDepth::TrueColour), "");
  }
}

TEST(TerminalGraphicsTest, DetectedFromTheEnvironmentAndNeverImagesInsideTmux) {
  struct Case {
    std::vector<const char*> env;
    TerminalGraphics mode;
  };
  const Case cases[] = {
      {{"TERM=xterm-256color"}, TerminalGraphics::Symbols},
      {{}, TerminalGraphics::Symbols},
      {{"TERM=xterm-kitty"}, TerminalGraphics::Kitty},
      {{"TERM=foot"}, TerminalGraphics::Sixel},
      {{"TERM=mlterm"}, TerminalGraphics::Sixel},
      {{"TERM=xterm-kitty", "TMUX=/tmp/tmux-0/default,1,0"}, TerminalGraphics::Symbols},
      {{"TERM=tmux-256color"}, TerminalGraphics::Symbols},
      {{"TERM=screen.xterm-256color"}, TerminalGraphics::Symbols},
  };
  for (const Case& c : cases) {
    std::string env;
    for (const char* v : c.env) env += (env.empty() ? "" : " ") + std::string(v);
    SCOPED_TRACE(env.empty() ? "empty environment" : env);
    std::vector<char*> envp;
    for (const char* v : c.env) envp.push_back(const_cast<char*>(v));
    envp.push_back(nullptr);
    EXPECT_EQ(graphicsName(detectTerminalGraphics(envp.data())), std::string(graphicsName(c.mode)));
  }
}

TEST(TerminalGraphicsTest, ParsesTheOptionsValue) {
  EXPECT_EQ(parseTerminalGraphics("symbols"), TerminalGraphics::Symbols);
  EXPECT_EQ(parseTerminalGraphics("sixel"), TerminalGraphics::Sixel);
  EXPECT_EQ(parseTerminalGraphics("kitty"), TerminalGraphics::Kitty);
  EXPECT_EQ(parseTerminalGraphics("Sixel"), std::nullopt);
  EXPECT_EQ(parseTerminalGraphics(""), std::nullopt);
}

}  // namespace
