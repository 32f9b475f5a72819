// What the frame writer sends, played on a model terminal, must leave exactly
// the PC's screen there, frame after frame, whatever changed in between.

#include <gtest/gtest.h>

#include <random>

#include "platform/console.h"
#include "platform/screen.h"
#include "platform/terminal/frame_writer.h"
#include "platform/terminal/terminal_model.h"
#include "platform/terminal/terminal_names.h"
#include "platform/virtual_pc.h"
#include "support/test_seed.h"
#include "tui/draw_box.h"

namespace {

std::string firstDifference(const TerminalModel& term, const TextScreen& s, ColourDepth depth) {
  for (int r = 1; r <= kScreenRows; ++r)
    for (int c = 1; c <= kScreenCols; ++c)
      if (!(term.at(c, r) == expectedCell(s, c, r, depth)))
        return "cell " + std::to_string(c) + "," + std::to_string(r) + " shows '" +
               term.at(c, r).glyph + "' fg " + term.at(c, r).style.fg + " bg " +
               term.at(c, r).style.bg;
  return "";
}

// One random change of the kind screens make: text in a window, a box, a
// line inserted or deleted in a window (a list scrolling), or nothing.
void randomChange(std::mt19937& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int left = pick(1, 70), top = pick(1, 20);
  int right = pick(left, 80), bottom = pick(top, 25);
  if (pick(0, 1)) left = 1, right = 80;  // whole rows move: the writer may scroll them
  switch (pick(0, 4)) {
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
    default:
      break;
  }
  window(1, 1, 80, 25);
}

TEST(FrameReplay, EveryFrameLeavesThePcScreenOnTheTerminal) {
  for (ColourDepth depth : {ColourDepth::TrueColour, ColourDepth::Palette256, ColourDepth::Ansi16,
                            ColourDepth::Ansi8}) {
    SCOPED_TRACE(depthName(depth));
    const unsigned seed = testSeed();
    SCOPED_TRACE(seedTrace(seed));
    std::mt19937 rng(seed);
    resetVirtualPc();
    FrameWriter writer(FrameWriterOptions{depth, true});
    TerminalModel term;
    for (int frame = 0; frame < 300; ++frame) {
      for (int n = std::uniform_int_distribution<int>(0, 3)(rng); n > 0; --n) randomChange(rng);
      term.feed(writer.render(textScreen()));
      std::string diff = firstDifference(term, textScreen(), depth);
      ASSERT_EQ(diff, "") << "frame " << frame;
    }
  }
}

TEST(FrameReplay, AScrolledListCostsTheRowsThatChangedNotTheWholeList) {
  resetVirtualPc();
  FrameWriter writer(FrameWriterOptions{ColourDepth::TrueColour, true});
  TerminalModel term;
  // A framed list of 13 distinct rows inside a blue screen, as the
  // tested-persons list stands.
  textattr(0x10);
  clrscr();
  drawBox(10, 6, 30, 20, 0x77, 0x70, 2);
  window(12, 7, 29, 19);
  textattr(0x70);
  for (int i = 1; i <= 13; ++i) {
    gotoxy(1, i);
    cprintf("Person %02d", i);
  }
  window(1, 1, 80, 25);
  term.feed(writer.render(textScreen()));

  window(12, 7, 29, 19);
  gotoxy(1, 1);
  textattr(0x77);
  delline();
  gotoxy(1, 13);
  textattr(0x30);
  cputs("Person 14");
  window(1, 1, 80, 25);
  std::string bytes = writer.render(textScreen());
  term.feed(bytes);
  EXPECT_EQ(firstDifference(term, textScreen(), ColourDepth::TrueColour), "");
  EXPECT_NE(bytes.find("\x1b[7;19r"), std::string::npos) << "the terminal shifts the rows";
  EXPECT_LT(bytes.size(), 400u);
}

}  // namespace
