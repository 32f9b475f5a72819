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

TEST(SizeNotice, ClearsAndCentresBothLines) {
  std::string bytes = renderSizeNotice(60, 20);
  EXPECT_NE(bytes.find("\x1b[?25l\x1b[0m\x1b[2J"), std::string::npos);
  // 33 and 36 characters wide in 60 columns, two lines in 20 rows.
  EXPECT_NE(bytes.find("\x1b[10;14HУвеличьте окно терминала до 80x25"), std::string::npos);
  EXPECT_NE(bytes.find("\x1b[11;13HEnlarge the terminal window to 80x25"), std::string::npos);
}

TEST(SizeNotice, OneRowShowsOneLineFromTheLeftWhenNarrow) {
  std::string bytes = renderSizeNotice(20, 1);
  EXPECT_NE(bytes.find("\x1b[1;1HУвеличьте"), std::string::npos);
  EXPECT_EQ(bytes.find("Enlarge"), std::string::npos);
}

}  // namespace
