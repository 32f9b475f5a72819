// The model terminal stands in for a real one in the replay tests and the
// benchmarks' floors: what it makes of a stream must be what a terminal does.

#include "platform/terminal/terminal_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/utf8.h"

namespace {

std::string rowText(const TerminalModel& term, int row, int from, int to) {
  std::string s;
  for (int col = from; col <= to; ++col) appendUtf8(s, term.at(col, row).ch);
  return s;
}

// Each case feeds its pieces to a new terminal, then compares columns from..to of one row, and the
// number of faults.
TEST(TerminalModel, ShowsWhatATerminalShowsAfterEachKindOfSequence) {
  const TerminalCapabilities all{.bce = true, .ech = true, .el = true, .rep = true};
  // Fills exactly one row of the default screen, which leaves the cursor on the last column with
  // the wrap still pending.
  const std::string eighty(80, 'a');
  struct Case {
    const char* name;
    TerminalCapabilities caps;
    // Fed one by one, so a case can cut a sequence or a UTF-8 character in the middle.
    std::vector<std::string> pieces;
    int row, from, to;
    std::string text;
    // A case that leaves this out also checks that nothing in its stream was refused.
    size_t faults = 0;
  };
  // In the case of moves by rows and columns, 'd' lands on row 2, column 5, and the cursor goes on
  // to column 6. Two backspaces take it to column 4, where 'e' is written, so columns 3 to 5 read
  // " ed".
  const Case cases[] = {
      {"autowrap on: the 81st character starts the next row", {}, {eighty + "bc"}, 2, 1, 2, "bc"},
      {"autowrap off: the last column holds", {}, {"\x1b[?7l" + eighty + "bc"}, 1, 79, 80, "ac"},
      {"a move ends a pending wrap", {}, {eighty + "\x1b[1;5Hb"}, 1, 4, 6, "aba"},
      {"the line-drawing set and back", {}, {"\x1b(0lqk\x1b(Bx"}, 1, 1, 4, "┌─┐x"},
      {"sequences cut anywhere", {}, {"\x1b", "[2;", "3HA\xd0", "\x90"}, 2, 3, 4, "AА"},
      {"an image string leaves the cells", {}, {"\x1bPq#0;2;0;0;0~\x1b\\B"}, 1, 1, 2, "B "},
      {"a repeat of ASCII", all, {"x\x1b[3by"}, 1, 1, 5, "xxxxy"},
      {"erases", all, {"abcdef\x1b[3G\x1b[2X\x1b[6G\x1b[K"}, 1, 1, 6, "ab  e "},
      {"moves by rows and columns",
       {},
       {"\x1b[5;5H\x1b[2Aa\x1b[3Bb\x1b[3Dc\x1b[2dd\b\be"},
       2,
       3,
       5,
       " ed"},
      {"a line deleted moves the region's rows up",
       {},
       {"\x1b[2;1Ha\r\nb\r\nc\x1b[2;3r\x1b[2;1H\x1b[M"},
       2,
       1,
       1,
       "b"},
      {"and leaves its last row blank",
       {},
       {"\x1b[2;1Ha\r\nb\r\nc\x1b[2;3r\x1b[2;1H\x1b[M"},
       3,
       1,
       1,
       " "},
      {"and the row below it as it was",
       {},
       {"\x1b[2;1Ha\r\nb\r\nc\x1b[2;3r\x1b[2;1H\x1b[M"},
       4,
       1,
       1,
       "c"},
      {"characters deleted and inserted",
       {},
       {"abcdef\x1b[2G\x1b[2P\x1b[4G\x1b[@"},
       1,
       1,
       6,
       "ade f "},
      {"a repeat without rep is a fault", {}, {"x\x1b[3b"}, 1, 1, 2, "x ", 1},
      {"a repeat beyond ASCII is a fault", all, {"\xd0\x90\x1b[3b"}, 1, 1, 2, "А ", 1},
      {"an erase without ech is a fault", {}, {"ab\r\x1b[2X"}, 1, 1, 2, "ab", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalModel term(c.caps);
    for (const std::string& piece : c.pieces) term.feed(piece);
    EXPECT_EQ(rowText(term, c.row, c.from, c.to), c.text);
    EXPECT_EQ(term.faults().size(), c.faults);
  }
}

TEST(TerminalModel, ErasesInTheBackgroundOnlyWhereTheTerminalHasBce) {
  for (bool bce : {false, true}) {
    SCOPED_TRACE(bce ? "bce" : "no bce");
    TerminalModel term({.bce = bce, .ech = true});
    // CSI X without a count erases one cell, the 'a'. The 'b' was written in blue and not erased,
    // so it stays blue with or without bce.
    term.feed("\x1b[44mab\r\x1b[X");
    TermStyle blue;
    // The expected colour comes from applySgr(), so the test does not depend on how a colour is
    // stored.
    applySgr(blue, "44");
    EXPECT_EQ(term.at(1, 1).style.bg, bce ? blue.bg : TermColour{});
    EXPECT_EQ(term.at(2, 1).style.bg, blue.bg);
  }
}

}  // namespace
