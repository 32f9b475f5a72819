/*
 * Tests the notice shown in a window that is too small, and the request that asks the terminal to
 * grow. The expected strings fix exact positions for two sizes, while the last test parses the
 * output with noticeLines and checks wrapping over several sizes. Sizes are passed as columns then
 * rows, but the escape sequences carry rows first.
 */
#include "platform/terminal/size_notice.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "platform/text/utf8.h"

namespace {

struct NoticeLine {
  int row, col;
  std::string text;
};

// The lines a notice puts on the screen, each where its cursor move puts it.
std::vector<NoticeLine> noticeLines(const std::string& bytes) {
  std::vector<NoticeLine> lines;
  // One match is a cursor move and the text up to the next ESC; sequences of other kinds, such as
  // the screen clear, are passed over.
  static const std::regex kLine("\\x1b\\[(\\d+);(\\d+)H([^\\x1b]*)");
  for (std::sregex_iterator m(bytes.begin(), bytes.end(), kLine), end; m != end; ++m)
    lines.push_back({std::stoi((*m)[1]), std::stoi((*m)[2]), (*m)[3]});
  return lines;
}

TEST(SizeNotice, TooSmallBelowEightyByTwentyFive) {
  struct Case {
    int cols, rows;
    bool small;
  };
  // One column or one row short is enough to be too small. 0x0 does not count as small, yet 0x10
  // does.
  const Case cases[] = {{80, 25, false}, {200, 60, false}, {79, 25, true},
                        {80, 24, true},  {0, 0, false},    {0, 10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows));
    EXPECT_EQ(tooSmall(c.cols, c.rows), c.small);
  }
}

TEST(SizeNotice, TheRequestGrowsOnlyWhatIsShort) {
  EXPECT_EQ(renderResizeRequest(80, 24), "\x1b[8;25;80t");
  EXPECT_EQ(renderResizeRequest(60, 20), "\x1b[8;25;80t");
  // The width of 200 is kept and only the rows go up to 25.
  EXPECT_EQ(renderResizeRequest(200, 20), "\x1b[8;25;200t");
  EXPECT_EQ(renderResizeRequest(70, 50), "\x1b[8;50;80t");
}

TEST(SizeNotice, ClearsAndCentresBothLinesWithTheSizeItHasAndNeeds) {
  // The Russian line leaves 25 of 70 columns spare; half, rounded down, is 12, so it starts in
  // column 13. The 18 spare rows put it on row 10.
  std::string bytes = renderSizeNotice(70, 20);
  EXPECT_NE(bytes.find("\x1b[?25l\x1b[0m\x1b[2J"), std::string::npos);
  // 45 and 56 characters wide in 70 columns, two lines in 20 rows.
  EXPECT_NE(bytes.find("\x1b[10;13HОкно терминала 70x20, а нужно не меньше 80x25"),
            std::string::npos)
      << bytes;
  EXPECT_NE(bytes.find("\x1b[11;8HThe terminal is 70x20; the program needs at least 80x25"),
            std::string::npos)
      << bytes;
}

TEST(SizeNotice, OneRowShowsOneLineFromTheLeftWhenNarrow) {
  // The first piece, with its comma, is exactly 20 characters, so it fills the row from column 1.
  std::string bytes = renderSizeNotice(20, 1);
  EXPECT_NE(bytes.find("\x1b[1;1HОкно терминала 20x1"), std::string::npos);
  EXPECT_EQ(bytes.find("The terminal"), std::string::npos);
}

// A line that ran past the right edge would leave its last character in the
// last column, so the notice must break its sentences to the width itself.
TEST(SizeNotice, NarrowWindowsGetTheSentencesBrokenAtSpacesWithinTheirWidth) {
  struct Case {
    int cols, rows;
    std::string russian, english;  // all the lines of each, joined by spaces
  };
  // At 8 columns the nine-letter Russian word loses its last letter, while "terminal" just fits.
  // At 40x2 the Russian sentence takes both rows, so no English is expected.
  const Case cases[] = {
      {30, 10, "Окно терминала 30x10, а нужно не меньше 80x25",
       "The terminal is 30x10; the program needs at least 80x25"},
      {12, 24, "Окно терминала 12x24, а нужно не меньше 80x25",
       "The terminal is 12x24; the program needs at least 80x25"},
      {8, 24, "Окно терминал 8x24, а нужно не меньше 80x25",
       "The terminal is 8x24; the program needs at least 80x25"},
      {40, 2, "Окно терминала 40x2, а нужно не меньше 80x25", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows));
    std::vector<NoticeLine> lines = noticeLines(renderSizeNotice(c.cols, c.rows));
    std::string shown;
    for (size_t i = 0; i < lines.size(); ++i) {
      // Counted in characters, not bytes, as a Cyrillic letter takes two bytes in UTF-8.
      int width = static_cast<int>(utf8ToU32(lines[i].text).size());
      EXPECT_GE(lines[i].col, 1);
      // The last column used: a line of 30 from column 1 ends in column 30.
      EXPECT_LE(lines[i].col + width - 1, c.cols) << lines[i].text;
      EXPECT_LE(lines[i].row, c.rows);
      if (i > 0) {
        // The lines follow each other without a blank row, also from one language to the next.
        EXPECT_EQ(lines[i].row, lines[i - 1].row + 1);
      }
      shown += (shown.empty() ? "" : " ") + lines[i].text;
    }
    // Joining with single spaces shows that no word was lost, repeated or left with a stray space
    // at a break.
    EXPECT_EQ(shown, c.english.empty() ? c.russian : c.russian + " " + c.english);
  }
}

}  // namespace
