// The chart in character cells: its words as text in their colours where
// the chart puts them, its shapes as block symbols in the chart's own
// colours, and on the Linux console only the symbols its fonts have.

#include "platform/terminal/symbol_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "drawn_chart_test.h"
#include "platform/graphics/graphics.h"
#include "platform/terminal/frame_writer.h"
#include "platform/terminal/graphics_renderer.h"
#include "platform/terminal/terminal_model.h"
#include "platform/terminal/terminal_names.h"
#include "platform/terminal/text_cells.h"
#include "platform/text/cp866.h"
#include "platform/text/utf8.h"
#include "platform/virtual_pc.h"
#include "support/graphics_mode_test.h"
#include "symbol_cells.h"

namespace {

std::string truecolour(int colour, bool background = false) {
  const Rgb& c = kVgaPalette[colour];
  return std::string(background ? "48" : "38") + ";2;" + std::to_string(c.r) + ';' +
         std::to_string(c.g) + ';' + std::to_string(c.b);
}

// Where a word is found: its first cell.
struct Found {
  int col = -1, row = -1;
};

// The one place where `word` stands as text in `colour`, all its cells.
Found findWord(const std::vector<SymbolRow>& rows, const std::string& word, int colour) {
  Found found;
  for (size_t r = 0; r < rows.size(); ++r) {
    std::string text = rowText(rows[r]);
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
      size_t col = utf8ToU32(text.substr(0, at)).size();
      size_t length = utf8ToU32(word).size();
      bool coloured = true;
      for (size_t k = col; k < col + length; ++k)
        coloured = coloured && rows[r][k].fg == truecolour(colour);
      if (coloured) found = {static_cast<int>(col), static_cast<int>(r)};
    }
  }
  return found;
}

struct Word {
  const char* text;
  int colour;
  int x, y;  // where the chart draws its first character
  int glyphWidth = 8, glyphHeight = 8;
};

// The chart of setUpChart: every word it writes, where it writes it.
const Word kChartWords[] = {
    {"График направленности личности", WHITE, 80, 0, 16, 32},
    {"Ф.И.О.", YELLOW, 240, 35},
    {"Иванов Иван", YELLOW, 312, 35},
    {"0", YELLOW, 16, 305},
    {"1", YELLOW, 16, 275},
    {"2", YELLOW, 16, 245},
    {"3", YELLOW, 16, 215},
    {"4", YELLOW, 16, 185},
    {"5", YELLOW, 16, 155},
    {"6", YELLOW, 16, 125},
    {"7", YELLOW, 16, 95},
    {"8", YELLOW, 16, 65},
    {"Природа", LIGHTGREEN, 56, 320},
    {"Техника", LIGHTGREEN, 176, 320},
    {"Человек", LIGHTGREEN, 296, 320},
    {"Знаковая", LIGHTGREEN, 416, 320},
    {"Художест.", LIGHTGREEN, 536, 320},
    {"система", LIGHTGREEN, 420, 330},
    {"образ", LIGHTGREEN, 548, 330},
    {"Для продолжения нажмите любую клавишу ...", YELLOW, 10, 470},
};

using SymbolPicture = DrawnChartTest;

// The output has a CSI sequence of numbers ending in `final`.
bool sends(const std::string& out, char final) {
  for (size_t at = out.find("\x1b["); at != std::string::npos; at = out.find("\x1b[", at + 1)) {
    size_t end = out.find_first_not_of("0123456789;", at + 2);
    if (end != std::string::npos && out[end] == final) return true;
  }
  return false;
}

// Terminals from 80x25 up, the bottom row left free: cells of 10x20, as a
// terminal that does not say gets, and of 8x16.
const GraphicsArea kAreas[] = {{80, 24, 10, 20}, {120, 39, 10, 20}, {200, 59, 10, 20},
                               {80, 49, 10, 20}, {300, 24, 10, 20}, {100, 30, 8, 16}};

TEST_F(SymbolPicture, EveryWordIsTextInItsColourAtTheCellsNearestItsPlace) {
  for (const GraphicsArea& area : kAreas) {
    SCOPED_TRACE(testing::Message() << area.cols << "x" << area.rows + 1);
    std::vector<SymbolRow> rows = readSymbolCells(
        renderGraphics(framebuffer(), TerminalGraphics::Symbols, area, ColourDepth::TrueColour));
    int pictureCols = static_cast<int>(rows[rows.size() / 2].size());
    double cellWidth = 640.0 / pictureCols, cellHeight = 480.0 / rows.size();
    for (const Word& w : kChartWords) {
      SCOPED_TRACE(w.text);
      Found f = findWord(rows, w.text, w.colour);
      ASSERT_GE(f.row, 0) << "not found as text in its colour";
      size_t length = utf8ToU32(w.text).size();
      double centreX = w.x + length * w.glyphWidth / 2.0, centreY = w.y + w.glyphHeight / 2.0;
      // Centred on its pixels, unless that would take it past the edge.
      double left = std::clamp(centreX / cellWidth - length / 2.0, 0.0,
                               static_cast<double>(area.cols) - length);
      // Within a cell of its place; a word that met another within a row more.
      EXPECT_NEAR(f.col, left, 1.5);
      EXPECT_NEAR(f.row + 0.5, centreY / cellHeight, 1.6);
    }
    // The second legend line is not run into the first.
    Found sign = findWord(rows, "Знаковая", LIGHTGREEN),
          system = findWord(rows, "система", LIGHTGREEN);
    EXPECT_NE(sign.row, system.row);
  }
}

TEST_F(SymbolPicture, TheColumnsAreSymbolsInTheirFillColours) {
  // Scores 3 8 1 4 4: the 8 light red, the 1 blue, the rest light grey.
  const int fill[] = {LIGHTGRAY, LIGHTRED, BLUE, LIGHTGRAY, LIGHTGRAY};
  for (const GraphicsArea& area : kAreas) {
    SCOPED_TRACE(testing::Message() << area.cols << "x" << area.rows + 1);
    std::vector<SymbolRow> rows = readSymbolCells(
        renderGraphics(framebuffer(), TerminalGraphics::Symbols, area, ColourDepth::TrueColour));
    int pictureCols = static_cast<int>(rows[rows.size() / 2].size());
    for (int s = 0; s < 5; ++s) {
      int col = (80 + 120 * s) * pictureCols / 640;
      int row = 295 * static_cast<int>(rows.size()) / 480;  // inside the bottom block
      const SymbolCell& cell = rows[row][col];
      EXPECT_TRUE(cell.fg == truecolour(fill[s]) || cell.bg == truecolour(fill[s], true))
          << "column " << s << ": " << cell.fg << " on " << cell.bg;
    }
  }
}

TEST_F(SymbolPicture, OnlyTheScreensOwnColoursAtEveryDepth) {
  std::set<std::string> own;
  for (int c : {BLACK, BLUE, LIGHTGRAY, LIGHTGREEN, LIGHTCYAN, LIGHTRED, YELLOW, WHITE})
    for (ColourDepth depth : {ColourDepth::TrueColour, ColourDepth::Palette256, ColourDepth::Ansi16,
                              ColourDepth::Ansi8})
      for (int other : {BLACK, BLUE}) {
        CellStyle s = styleForColours(c, other, depth);
        own.insert(s.fg);
        s = styleForColours(other, c, depth);
        own.insert(s.bg);
      }
  for (ColourDepth depth : {ColourDepth::TrueColour, ColourDepth::Palette256, ColourDepth::Ansi16,
                            ColourDepth::Ansi8}) {
    SCOPED_TRACE(depthName(depth));
    std::vector<SymbolRow> rows = readSymbolCells(
        renderGraphics(framebuffer(), TerminalGraphics::Symbols, {80, 24, 10, 20}, depth));
    for (const SymbolRow& row : rows)
      for (const SymbolCell& cell : row) {
        ASSERT_TRUE(own.count(cell.fg)) << cell.fg;
        ASSERT_TRUE(own.count(cell.bg)) << cell.bg;
      }
  }
}

TEST_F(SymbolPicture, TheConsoleSetHasOnlyWhatItsFontsHave) {
  const std::u32string console = U" █▀▄▌▐░▒▓";
  std::u32string text;
  for (const GraphicsText& t : framebuffer().texts)
    for (char ch : t.text) text += kCp866ToUnicode[static_cast<uint8_t>(ch)];
  // Diagonal and dotted fills too, where other symbols would fit best.
  setfillstyle(SLASH_FILL, LIGHTMAGENTA);
  bar(600, 100, 639, 300);
  setcolor(WHITE);
  line(580, 100, 639, 400);
  std::set<char32_t> seen;
  for (const GraphicsArea& area : kAreas) {
    std::string out = renderGraphics(framebuffer(), TerminalGraphics::Symbols, area,
                                     ColourDepth::Ansi16, SymbolSet::ConsoleBlocks);
    for (const SymbolRow& row : readSymbolCells(out))
      for (const SymbolCell& cell : row) seen.insert(cell.ch);
  }
  for (char32_t ch : seen) {
    if (console.find(ch) == std::u32string::npos) {
      EXPECT_NE(text.find(ch), std::u32string::npos)
          << "U+" << std::hex << static_cast<uint32_t>(ch);
    }
  }
  int kinds = 0;
  for (char32_t ch : console) kinds += seen.count(ch) ? 1 : 0;
  EXPECT_GE(kinds, 5) << "a picture, not just blanks";
}

// The chart drawn with erases and repeats, played on a model terminal that
// has only the capabilities the picture was drawn for, shows what the cells
// written out one by one show, to the terminal's edges; and the means are
// used where the terminal has them.
TEST_F(SymbolPicture, ErasedAndRepeatedRunsShowWhatTheCellsWrittenOutShow) {
  struct Terminal {
    const char* name;
    TerminalCapabilities caps;
  };
  const Terminal terminals[] = {
      {"erase, repeat, erase in line", {.bce = true, .ech = true, .el = true, .rep = true}},
      {"cleared in colour, no ECH or REP", {.bce = true, .el = true}},
      {"ECH only", {.bce = true, .ech = true}},
      {"REP only", {.rep = true}},
      {"EL without bce", {.el = true}},
  };
  // Terminals from 80x25; one where the last row's text runs to the edge.
  const GraphicsArea areas[] = {
      {80, 24, 10, 20}, {200, 59, 10, 20}, {120, 39, 8, 16}, {44, 40, 10, 20}};
  // What the terminal host sends first: autowrap off, the screen cleared.
  const std::string before = "\x1b[?7l\x1b[0m\x1b[2J\x1b[H";
  for (const GraphicsArea& area : areas)
    for (ColourDepth depth : {ColourDepth::TrueColour, ColourDepth::Ansi8}) {
      SCOPED_TRACE(testing::Message()
                   << area.cols << "x" << area.rows + 1 << ", " << depthName(depth));
      TerminalModel plain({}, false, area.cols, area.rows + 1);
      plain.feed(before + renderGraphics(framebuffer(), TerminalGraphics::Symbols, area, depth));
      for (const Terminal& t : terminals) {
        SCOPED_TRACE(t.name);
        std::string out = renderGraphics(framebuffer(), TerminalGraphics::Symbols, area, depth,
                                         SymbolSet::Blocks, t.caps);
        TerminalModel term(t.caps, false, area.cols, area.rows + 1);
        term.feed(before + out);
        EXPECT_TRUE(term.faults().empty()) << term.faults()[0];
        EXPECT_EQ(firstDifference(term.cells(), plain.cells()), "");
        if (t.caps.rep) {
          EXPECT_TRUE(sends(out, 'b')) << "no REP";
        } else if (t.caps.ech) {
          EXPECT_TRUE(sends(out, 'X')) << "no ECH";
        }
      }
    }
}

// The chart sent over the text screen it was chosen from shows what it shows
// over a cleared screen, cell for cell to the terminal's edges, what lay
// outside it back in the terminal's own colours; where the terminal is
// larger than the text screen, the black around both is kept, not written
// again, and that costs fewer bytes than clearing.
TEST_F(SymbolPicture, OverTheTextScreenOnlyTheCellsThatDifferAreWritten) {
  const TerminalCapabilities terminals[] = {
      {.bce = true, .ech = true, .el = true, .rep = true}, {.el = true}, {}};
  const GraphicsArea areas[] = {{80, 24, 10, 20}, {200, 59, 10, 20}, {120, 39, 8, 16}};
  TextScreen text{};
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col) {
      // Runs of spaces in colour and blinking ones among the letters: a
      // blank cell of the chart shows only where the terminal shows a plain one.
      text.charAt(col, row) = static_cast<uint8_t>(col == 1 || col == 80 ? 0xBA
                                                   : col % 9 < 5         ? ' '
                                                                         : 'a' + row % 26);
      text.attrAt(col, row) = row == 25 ? 0x07 : row % 4 == 0 ? 0x8E : 0x1E;
    }
  for (const GraphicsArea& area : areas)
    for (ColourDepth depth : {ColourDepth::TrueColour, ColourDepth::Ansi16})
      for (const TerminalCapabilities& caps : terminals) {
        SCOPED_TRACE(testing::Message()
                     << area.cols << "x" << area.rows + 1 << ", " << depthName(depth) << ", bce "
                     << caps.bce << " el " << caps.el);
        FrameWriter writer(
            {.depth = depth, .capabilities = caps, .cols = area.cols, .rows = area.rows + 1});
        const std::string frame = writer.render(text);
        const std::optional<ShownGrid> shown = writer.shown();
        ASSERT_TRUE(shown);
        auto played = [&](const std::string& out) {
          TerminalModel term(caps, false, area.cols, area.rows + 1);
          term.feed(frame + out);
          EXPECT_TRUE(term.faults().empty()) << term.faults()[0];
          return term.cells();
        };
        const std::string cleared = renderPicture(framebuffer(), TerminalGraphics::Symbols, area,
                                                  depth, SymbolSet::Blocks, caps, nullptr);
        // Over the text screen whether or not that is the shorter way.
        const std::string over =
            "\x1b[0m" + renderSymbols(framebuffer(), fitPicture(area), area.cols,
                                      {depth, caps, area.cols, area.rows}, SymbolSet::Blocks,
                                      &*shown);
        EXPECT_EQ(firstDifference(played(over), played(cleared)), "");
        const std::string chosen = renderPicture(framebuffer(), TerminalGraphics::Symbols, area,
                                                 depth, SymbolSet::Blocks, caps, &*shown);
        EXPECT_LE(chosen.size(), cleared.size());
        if (area.cols > kScreenCols && !caps.bce) {
          EXPECT_LT(chosen.size(), cleared.size()) << "the black around the screens kept";
        }
      }
}

TEST(SymbolText, AStringInAnothersCellsMovesTheLeastDistance) {
  resetVirtualPc();
  int driver = VGA, mode = VGAHI;
  initgraph(&driver, &mode, "");
  setcolor(LIGHTGREEN);
  outtextxy(416, 320, "Знаковая"_cp866);
  outtextxy(420, 330, "система"_cp866);  // the same cells at 64x24
  setcolor(YELLOW);
  outtextxy(100, 100, "AB   CD"_cp866);  // parts that would touch at 10-pixel cells
  std::vector<SymbolRow> rows = readSymbolCells(renderGraphics(
      framebuffer(), TerminalGraphics::Symbols, {80, 24, 10, 20}, ColourDepth::TrueColour));
  Found sign = findWord(rows, "Знаковая", LIGHTGREEN),
        system = findWord(rows, "система", LIGHTGREEN);
  EXPECT_EQ(sign.row, 16);
  EXPECT_EQ(system.row, 17) << "one row down, the nearest free place";
  EXPECT_NEAR(system.col, sign.col, 1);
  Found ab = findWord(rows, "AB", YELLOW), cd = findWord(rows, "CD", YELLOW);
  EXPECT_EQ(ab.row, cd.row);
  EXPECT_GE(cd.col, ab.col + 3) << "a blank cell between the parts";
  resetVirtualPc();
}

// Two strings drawn apart whose nearest places, at 10x20-pixel cells, would
// touch or overlap on one row: each moves to the nearest place that keeps a
// blank cell between the two on one row, or goes to another row where that
// is nearer.
TEST(SymbolText, TwoStringsWhoseNearestPlacesTouchKeepABlankCellBetween) {
  struct Case {
    const char* name;
    int secondX;  // the first, "AB", is drawn at x 100 (cells 10 and 11)
    int secondY;
    bool sameRow;
  };
  const Case cases[] = {
      {"the second's nearest place starts right after the first", 120, 100, true},
      {"the second's nearest place ends right before the first", 80, 100, true},
      {"one pixel row lower, the same cell row", 120, 103, true},
      // Three cells aside is farther than a row down.
      {"the second's nearest place starts on the first's last cell", 110, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<GraphicsText> texts = {{100, 100, 8, 8, YELLOW, "AB"},
                                             {c.secondX, c.secondY, 8, 8, LIGHTGREEN, "CD"}};
    // The picture of 64x24 cells that an 80x25 terminal of 10x20 cells shows.
    std::vector<PlacedText> placed = placeTexts(texts, 64, 24, 80);
    ASSERT_EQ(placed.size(), 2u);
    const PlacedText &a = placed[0], &b = placed[1];
    ASSERT_EQ(a.row == b.row, c.sameRow) << "rows " << a.row << " and " << b.row;
    if (!c.sameRow) continue;
    const PlacedText& left = a.col < b.col ? a : b;
    const PlacedText& right = a.col < b.col ? b : a;
    EXPECT_GE(right.col, left.col + static_cast<int>(left.text.size()) + 1)
        << left.text << " at " << left.col << ", " << right.text << " at " << right.col;
  }
}

}  // namespace
