// A long message as the lines of a notice: broken at spaces into lines of 72
// characters at most, as many as asked for, the last of them cut with "..."
// and no longer than the others for it.

#include <gtest/gtest.h>

#include <string>

#include "tui/notice_box.h"

namespace {

using std::string;

// n words of seven letters; nine of them (71 characters) fill a line.
string words(int n) {
  string out;
  for (int i = 0; i < n; ++i) out += (i ? " " : "") + string(7, static_cast<char>('a' + i % 26));
  return out;
}

TEST(NoticeLines, BrokenAtSpacesIntoAsManyLinesAsAskedForTheLastCut) {
  const string whole = words(36), all = words(37);
  struct Case {
    const char* what;
    string text;
    string lines;
  } cases[] = {
      {"one line", "   short text", "short text"},
      {"four lines whole", whole,
       whole.substr(0, 71) + "\n" + whole.substr(72, 71) + "\n" + whole.substr(144, 71) + "\n" +
           whole.substr(216, 71)},
      {"a fifth cut into the fourth", all,
       all.substr(0, 71) + "\n" + all.substr(72, 71) + "\n" + all.substr(144, 71) + "\n" +
           all.substr(216, 69) + "..."},
      {"a word longer than a line", string(80, 'x'), string(72, 'x') + "\n" + string(8, 'x')},
  };
  for (const Case& c : cases) EXPECT_EQ(noticeLines(c.text, 4), c.lines) << c.what;
}

}  // namespace
