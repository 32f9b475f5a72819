#include "platform/terminal/size_notice.h"

#include <gtest/gtest.h>

namespace {

TEST(SizeNotice, TooSmallBelowEightyByTwentyFive) {
  struct Case {
    int cols, rows;
    bool small;
  };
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
  EXPECT_EQ(renderResizeRequest(200, 20), "\x1b[8;25;200t");
  EXPECT_EQ(renderResizeRequest(70, 50), "\x1b[8;50;80t");
}

TEST(SizeNotice, ClearsAndCentresBothLinesWithTheSizeItHasAndNeeds) {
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
  std::string bytes = renderSizeNotice(20, 1);
  EXPECT_NE(bytes.find("\x1b[1;1HОкно терминала 20x1"), std::string::npos);
  EXPECT_EQ(bytes.find("The terminal"), std::string::npos);
}

}  // namespace
