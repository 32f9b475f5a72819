// The chart as a sixel image on a terminal that is asked its cell size when
// the chart is first drawn, never at the start: the image fits the cells it
// says, and one that never answers gets the size of cells taken as 10x20
// once the wait is over. Keys typed while it is asked still count.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pty_terminal.h"
#include "survey_test.h"

namespace {

struct ImageCase {
  const char* name;
  std::string answer;  // to the program's questions, as a terminal sends it
  const char* raster;  // the sixel's width;height in 120x40, the bottom row free
  // The window size in pixels the tty reports, 0x0 for none.
  int windowWidth = 0, windowHeight = 0;
  bool asked = true;  // the program asks the terminal
};

const ImageCase kImageCases[] = {
    {"CellOf10x20", "\x1b[6;20;10t\x1b[?62;4c", "1040;780"},
    {"WindowOf960x640", "\x1b[4;640;960t\x1b[?62;4c", "832;624"},
    {"AttributesOnly", "\x1b[?62;4c", "1040;780"},
    {"Nothing", "", "1040;780"},
    // The largest cell believed, on a window of 120x40 such cells: no
    // screen is that large, and the image is kept to the tallest there are.
    {"CellOf500x1000", "\x1b[6;1000;500t\x1b[?62;4c", "5760;4320"},
    // The tty's window size says the cells, 8x16: nothing to ask.
    {"TtyWindowOf960x640", "", "832;624", 960, 640, false},
    // Cells of 1x1 pixels are not believed: the terminal is asked.
    {"TtyWindowOf120x40", "\x1b[6;16;8t\x1b[?62;4c", "832;624", 120, 40},
};

void PrintTo(const ImageCase& c, std::ostream* os) {
  *os << c.name;
}

bool asked(const std::string& out) {
  return out.find("\x1b[16t") != std::string::npos && out.find("\x1b[c") != std::string::npos;
}

// The raster attributes of the last complete sixel image written.
std::string lastRaster(const std::string& out) {
  size_t start = out.rfind("\x1bP");
  if (start == std::string::npos || out.find("\x1b\\", start) == std::string::npos) return "";
  size_t at = out.find("\"1;1;", start);
  if (at == std::string::npos) return "?";
  return out.substr(at + 5, out.find_first_not_of("0123456789;", at + 5) - at - 5);
}

class ImageSize : public SurveyTest, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(ImageSize, TheSixelFitsTheCellsTheTerminalSays) {
  // A record to restore: Чтение, Enter, then График.
  writeResultsFile({{"Петрова Анна", 2, "01.09.24", {2, 3, 8, 1, 6}}});
  const ImageCase& c = GetParam();
  PtyTerminal terminal({programPath(), "--graphics", "sixel"},
                       {"LANG=C.UTF-8", "TERM=xterm-256color"}, folder_.string(), 120, 40,
                       c.windowWidth, c.windowHeight);
  ASSERT_TRUE(terminal.started());
  ASSERT_TRUE(terminal.readUntil(
      [](const std::string& out) { return out.find("Тестирование") != std::string::npos; }));
  terminal.type("\x1b[C\x1b[C\r");  // Чтение
  ASSERT_TRUE(terminal.readUntil(
      [](const std::string& out) { return out.find("Петрова Анна") != std::string::npos; }));
  EXPECT_FALSE(asked(terminal.output())) << "asked before a chart was drawn";
  terminal.type("\r\x1b[C\r");  // the record, then График
  if (c.asked) {
    ASSERT_TRUE(terminal.readUntil(asked)) << terminal.output();
  }
  // A key typed before the answer is kept: it closes the chart once drawn.
  terminal.type("x" + c.answer);
  ASSERT_TRUE(terminal.readUntil([](const std::string& out) { return !lastRaster(out).empty(); }))
      << "no sixel image";
  EXPECT_EQ(lastRaster(terminal.output()), c.raster);
  EXPECT_EQ(asked(terminal.output()), c.asked);
  const size_t imageEnd = terminal.output().rfind("\x1b\\");
  ASSERT_TRUE(terminal.readUntil([imageEnd](const std::string& out) {
    return out.find("Тестирование", imageEnd) != std::string::npos;
  })) << "the key typed while the terminal was asked did not close the chart";
}

INSTANTIATE_TEST_SUITE_P(Answers, ImageSize, ::testing::ValuesIn(kImageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With no --graphics, the terminal is asked which images it shows when the
// first chart is drawn: sixel where its device attributes say so, symbols
// where they do not.
TEST_F(SurveyTest, TheChartIsASixelWhereTheTerminalSaysItShowsSixel) {
  writeResultsFile({{"Петрова Анна", 2, "01.09.24", {2, 3, 8, 1, 6}}});
  struct Case {
    const char* attributes;
    bool sixel;
  } cases[] = {{"\x1b[?62;4;22c", true}, {"\x1b[?62;22c", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sixel ? "sixel" : "no sixel");
    PtyTerminal terminal({programPath()}, {"LANG=C.UTF-8", "TERM=xterm-256color"}, folder_.string(),
                         120, 40, 960, 640);
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.readUntil(
        [](const std::string& out) { return out.find("Тестирование") != std::string::npos; }));
    terminal.type("\x1b[C\x1b[C\r");  // Чтение
    ASSERT_TRUE(terminal.readUntil(
        [](const std::string& out) { return out.find("Петрова Анна") != std::string::npos; }));
    EXPECT_EQ(terminal.output().find("\x1b[c"), std::string::npos) << "asked at the start";
    terminal.type("\r\x1b[C\r");  // the record, then График
    ASSERT_TRUE(terminal.readUntil([](const std::string& out) {
      return out.find("\x1b[c") != std::string::npos;
    })) << "not asked at the chart";
    terminal.type(c.attributes);
    // The chart's title is text in symbols; a sixel image ends with ST.
    ASSERT_TRUE(terminal.readUntil([](const std::string& out) {
      return !lastRaster(out).empty() ||
             out.find("Петрова Анна", out.find("\x1b[c")) != std::string::npos;
    })) << terminal.output();
    EXPECT_EQ(!lastRaster(terminal.output()).empty(), c.sixel);
    if (!c.sixel) continue;

    // The chart drawn again is not asked about again.
    const size_t firstEnd = terminal.output().rfind("\x1b\\");
    terminal.type("x");
    ASSERT_TRUE(terminal.readUntil([firstEnd](const std::string& out) {
      return out.find("Тестирование", firstEnd) != std::string::npos;
    })) << "the chart did not close";
    terminal.type("\r");  // График again
    ASSERT_TRUE(terminal.readUntil([firstEnd](const std::string& out) {
      return out.find("\x1bP", firstEnd) != std::string::npos &&
             out.rfind("\x1b\\") > out.find("\x1bP", firstEnd);
    })) << "no second sixel image";
    const std::string& out = terminal.output();
    EXPECT_EQ(out.find("\x1b[c", out.find("\x1b[c") + 1), std::string::npos)
        << "asked at the second chart";
  }
}

// A resize may come with a new font: the cell size is asked again at the
// chart after it, and only then.
TEST_F(SurveyTest, TheCellSizeIsAskedAgainAtTheFirstChartAfterAResize) {
  writeResultsFile({{"Петрова Анна", 2, "01.09.24", {2, 3, 8, 1, 6}}});
  PtyTerminal terminal({programPath(), "--graphics", "sixel"},
                       {"LANG=C.UTF-8", "TERM=xterm-256color"}, folder_.string(), 120, 40);
  ASSERT_TRUE(terminal.started());
  auto askedSince = [&terminal](size_t from) {
    return terminal.output().find("\x1b[16t", from) != std::string::npos;
  };
  // The chart drawn after the answer: the end of its image.
  auto chartAfter = [&terminal](const std::string& answer) {
    const size_t from = terminal.output().size();
    terminal.type(answer);
    return terminal.readUntil([from](const std::string& out) {
      const size_t start = out.find("\x1bP", from);
      return start != std::string::npos && out.find("\x1b\\", start) != std::string::npos;
    });
  };
  ASSERT_TRUE(terminal.readUntil(
      [](const std::string& out) { return out.find("Тестирование") != std::string::npos; }));
  terminal.type("\x1b[C\x1b[C\r");  // Чтение
  ASSERT_TRUE(terminal.readUntil(
      [](const std::string& out) { return out.find("Петрова Анна") != std::string::npos; }));
  terminal.type("\r\x1b[C\r");  // the record, then График
  ASSERT_TRUE(terminal.readUntil([&](const std::string&) { return askedSince(0); }))
      << terminal.output();
  ASSERT_TRUE(chartAfter("\x1b[6;20;10t")) << "no chart after the answer";

  // Drawn again at the same size: not asked.
  size_t mark = terminal.output().size();
  terminal.type("x");
  ASSERT_TRUE(terminal.readUntil([mark](const std::string& out) {
    return out.find("Тестирование", mark) != std::string::npos;
  })) << "the chart did not close";
  ASSERT_TRUE(chartAfter("\r")) << "no second chart";
  EXPECT_FALSE(askedSince(mark)) << "asked again at the same size";

  // Resized: asked at the next chart.
  mark = terminal.output().size();
  terminal.type("x");
  ASSERT_TRUE(terminal.readUntil([mark](const std::string& out) {
    return out.find("Тестирование", mark) != std::string::npos;
  })) << "the chart did not close";
  terminal.resize(100, 30);
  mark = terminal.output().size();
  terminal.type("\r");
  EXPECT_TRUE(terminal.readUntil([&](const std::string&) { return askedSince(mark); }))
      << "not asked after the resize: " << terminal.output().substr(mark);
}

}  // namespace
