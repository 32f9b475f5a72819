// What the frame writer sends, played on a model terminal that has only the
// capabilities the writer was told of, must make it look exactly like the
// PC's screen, frame after frame, whatever changed in between.

#include <gtest/gtest.h>

#include <random>

#include "platform/screen/console.h"
#include "platform/screen/screen.h"
#include "platform/terminal/frame_writer.h"
#include "platform/terminal/terminal_model.h"
#include "platform/terminal/terminal_names.h"
#include "platform/virtual_pc.h"
#include "support/test_seed.h"
#include "tui/draw_box.h"

namespace {

// One random change of the kind screens make: text in a window, a run of
// one character, a box, a window cleared, a line inserted or deleted in a
// window (a list scrolling), or nothing.
void randomChange(std::mt19937& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int left = pick(1, 70), top = pick(1, 20);
  int right = pick(left, 80), bottom = pick(top, 25);
  if (pick(0, 1)) left = 1, right = 80;  // whole rows move: the writer may scroll them
  switch (pick(0, 6)) {
    case 0: {
      window(left, top, right, bottom);
      textattr(pick(0, 255));
      std::string text;
      for (int n = pick(1, 40); n > 0; --n) text += static_cast<char>(pick(1, 255));
      gotoxy(pick(1, right - left + 1), pick(1, bottom - top + 1));
      cputs(text.c_str());
      break;
    }
    case 1:
      drawBox(left, top, right, bottom, pick(0, 255), pick(0, 255), pick(0, 3));
      break;
    case 2:
    case 3:
      window(left, top, right, bottom);
      textattr(pick(0, 255));
      gotoxy(1, pick(1, bottom - top + 1));
      pick(0, 1) ? insline() : delline();
      break;
    case 4: {
      window(left, top, right, bottom);
      textattr(pick(0, 255));
      gotoxy(pick(1, right - left + 1), pick(1, bottom - top + 1));
      const char runOf[] = {' ', ' ', '\xCD', '\xC4', '\xB0', '\xFF', '\0', 'x'};
      cputs(std::string(static_cast<size_t>(pick(1, 80)), runOf[pick(0, 7)]).c_str());
      break;
    }
    case 5:
      window(left, top, right, bottom);
      textattr(pick(0, 255));
      clrscr();
      break;
    default:
      break;
  }
  window(1, 1, 80, 25);
}

// Terminals that have each way of drawing alone and all together, and none.
const struct {
  const char* name;
  TerminalCapabilities caps;
  int cols = kScreenCols, rows = kScreenRows;
} kTerminals[] = {
    {"nothing beyond moves and colours", {}},
    {"bce ech el rep", {.bce = true, .ech = true, .el = true, .rep = true}},
    {"bce ech", {.bce = true, .ech = true}},
    {"bce el", {.bce = true, .el = true}},
    {"ech el rep without bce", {.ech = true, .el = true, .rep = true}},
    {"bce alone", {.bce = true}},
    {"rep alone", {.rep = true}},
    // Larger terminals: the screen in the middle, on black.
    {"bce ech el rep, 100 columns", {.bce = true, .ech = true, .el = true, .rep = true}, 100},
    {"bce ech el rep, 120x40", {.bce = true, .ech = true, .el = true, .rep = true}, 120, 40},
    {"nothing beyond moves and colours, 120x40", {}, 120, 40},
    {"rep alone, 101x28", {.rep = true}, 101, 28},
    {"bce el, 80x30", {.bce = true, .el = true}, 80, 30},
};

// The first cell around the screen that is not black, or empty.
std::string marginNotBlack(const TerminalModel& term, ColourDepth depth, int left, int top) {
  TextScreen black{};
  black.charAt(1, 1) = ' ';
  const TermCell want = expectedCell(black, 1, 1, depth);
  for (int row = 1; row <= term.rows(); ++row)
    for (int col = 1; col <= term.cols(); ++col) {
      bool inside =
          col > left && col <= left + kScreenCols && row > top && row <= top + kScreenRows;
      if (!inside && !looksAlike(term.at(col, row), want))
        return "cell " + std::to_string(col) + "," + std::to_string(row) + " " +
               term.at(col, row).style.describe();
    }
  return "";
}

TEST(FrameReplay, EveryFrameLeavesThePcScreenOnTheTerminal) {
  for (const auto& terminal : kTerminals) {
    for (ColourDepth depth : {ColourDepth::TrueColour, ColourDepth::Palette256, ColourDepth::Ansi16,
                              ColourDepth::Ansi8}) {
      SCOPED_TRACE(terminal.name);
      SCOPED_TRACE(depthName(depth));
      const unsigned seed = testSeed();
      SCOPED_TRACE(seedTrace(seed));
      std::mt19937 rng(seed);
      resetVirtualPc();
      FrameWriter writer(FrameWriterOptions{.depth = depth, .capabilities = terminal.caps});
      writer.resize(terminal.cols, terminal.rows);
      TerminalModel term(terminal.caps, false, terminal.cols, terminal.rows);
      const int left = (terminal.cols - kScreenCols) / 2, top = (terminal.rows - kScreenRows) / 2;
      for (int frame = 0; frame < 200; ++frame) {
        for (int n = std::uniform_int_distribution<int>(0, 3)(rng); n > 0; --n) randomChange(rng);
        term.feed(writer.render(textScreen()));
        ASSERT_EQ(firstDifference(term, textScreen(), depth, left, top), "") << "frame " << frame;
        ASSERT_EQ(marginNotBlack(term, depth, left, top), "") << "frame " << frame;
        ASSERT_EQ(term.faults(), std::vector<std::string>{}) << "frame " << frame;
      }
    }
  }
}

// A framed list of 13 rows inside a blue screen, as the tested-persons list
// stands, scrolled by one line: the new bottom row under the bar.
std::string scrollList(FrameWriter& writer, TerminalModel& term, const char* const* names) {
  resetVirtualPc();
  textattr(0x10);
  clrscr();
  drawBox(10, 6, 30, 20, 0x77, 0x70, 2);
  window(12, 7, 29, 19);
  textattr(0x70);
  for (int i = 1; i <= 13; ++i) {
    gotoxy(1, i);
    cputs(names[i - 1]);
  }
  window(1, 1, 80, 25);
  term.feed(writer.render(textScreen()));

  window(12, 7, 29, 19);
  gotoxy(1, 1);
  textattr(0x77);
  delline();
  gotoxy(1, 13);
  textattr(0x30);
  cputs(names[13]);
  window(1, 1, 80, 25);
  std::string bytes = writer.render(textScreen());
  term.feed(bytes);
  return bytes;
}

TEST(FrameReplay, AListScrollsInARegionOnlyWhenThatCostsLessThanRewritingIt) {
  const char* const unlike[] = {
      "Abramova Olga", "Belov Igor",     "Vorontsov Dmitry", "Guseva Anna",  "Dyachkov Lev",
      "Efimova Yana",  "Zhukov Timofey", "Zaitseva Maria",   "Isaev Kim",    "Kalinina Sveta",
      "Lomov Pyotr",   "Mukhina Vera",   "Nosov Egor",       "Orlova Ulyana"};
  const char* const alike[] = {"Person 01", "Person 02", "Person 03", "Person 04", "Person 05",
                               "Person 06", "Person 07", "Person 08", "Person 09", "Person 10",
                               "Person 11", "Person 12", "Person 13", "Person 14"};
  const struct {
    const char* name;
    const char* const* names;
    TerminalCapabilities caps;
    bool shifted;
    size_t under;  // bytes
  } cases[] = {
      // The incoming row is written whole: still less than every name again.
      {"unlike names", unlike, {}, true, 230},
      // The incoming row comes in blue and its box interior is erased.
      {"unlike names, erasing in colour",
       unlike,
       {.bce = true, .ech = true, .el = true, .rep = true},
       true,
       160},
      // Names that differ in their last digits cost less rewritten.
      {"names alike but for digits", alike, {}, false, 120},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FrameWriter writer(
        FrameWriterOptions{.depth = ColourDepth::TrueColour, .capabilities = c.caps});
    TerminalModel term(c.caps);
    std::string bytes = scrollList(writer, term, c.names);
    EXPECT_EQ(firstDifference(term, textScreen(), ColourDepth::TrueColour), "");
    EXPECT_EQ(term.faults(), std::vector<std::string>{});
    EXPECT_EQ(bytes.find("\x1b[7;19r") != std::string::npos, c.shifted);
    EXPECT_LT(bytes.size(), c.under);
  }
}

}  // namespace
