// The interpretation file that comes with the program, held to its format and
// read through the loader the way the program reads it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/test_record.h"
#include "platform/text/cp866.h"
#include "results/interpretation_dir.h"
#include "results/interpretation_text.h"

namespace {

// Opened in binary so that CR LF pairs and the byte count arrive unchanged on any platform.
std::string shippedFile() {
  std::ifstream in(INTERPRETATION_FILE, std::ios::binary);
  EXPECT_TRUE(in) << INTERPRETATION_FILE;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// In CP866 the letters stand in two runs, 0x80 to 0xAF and 0xE0 to 0xF1, the second ending with Ё
// and ё. The gap between them holds the box-drawing characters, which must not count as text.
bool isCyrillic(uint8_t c) {
  return (c >= 0x80 && c <= 0xAF) || (c >= 0xE0 && c <= 0xF1);
}

// The lines of the file, split at CR LF, with the section they stand in.
struct FileLine {
  int section;
  std::string text;
};

TEST(InterpretationFileTest, KeepsTheFormat) {
  const std::string file = shippedFile();
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file[0], '~');
  // The loader reads no more than 32767 bytes, so a longer file would lose its end.
  EXPECT_LE(file.size(), 32767u);
  ASSERT_GE(file.size(), 2u);
  EXPECT_EQ(file.substr(file.size() - 2), "\r\n") << "the last line is ended";

  std::vector<FileLine> lines;
  // Starts before the first section; the ~ at byte 0 makes it 0.
  int section = -1;
  std::string current;
  for (size_t i = 0; i < file.size(); ++i) {
    uint8_t c = static_cast<uint8_t>(file[i]);
    if (c == '\r') {
      // The LF is checked here and stepped over below, so an LF met at the top of the loop is one
      // without a CR.
      ASSERT_TRUE(i + 1 < file.size() && file[i + 1] == '\n') << "a bare CR at byte " << i;
      lines.push_back({section, current});
      current.clear();
      ++i;
      continue;
    }
    ASSERT_NE(c, '\n') << "a bare LF at byte " << i;
    ASSERT_TRUE(c >= 0x20 && c != 0x7F) << "a control byte at " << i;
    // A mark counts as the first character of its line, because it is appended to current like any
    // other byte.
    if (c == '~') {
      EXPECT_TRUE(current.empty()) << "a mark inside a line at byte " << i;
      ++section;
    }
    current += static_cast<char>(c);
  }
  EXPECT_EQ(section, kScaleCount - 1) << "one section per scale";
  // The loader's table stops at 129 lines, and with no result in hand the whole file has to fit.
  EXPECT_LE(lines.size(), 129u) << "line ends in the whole file";
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_LE(lines[i].text.size(), 67u) << "line " << i + 1 << " is too long for the window";

  for (int s = 0; s < kScaleCount; ++s) {
    int textLines = 0, letters = 0;
    for (const FileLine& l : lines) {
      if (l.section != s) continue;
      int here = 0;
      for (char c : l.text) here += isCyrillic(static_cast<uint8_t>(c));
      // A line counts as text from 20 Cyrillic letters up, so short lines and blank ones do not
      // help a section reach its 12.
      textLines += here >= 20;
      letters += here;
    }
    EXPECT_GE(textLines, 12) << "section " << s << " has little text";
    EXPECT_GE(letters, 600) << "section " << s;
  }
}

// Each section's heading names its scale: the sections follow Scale order.
TEST(InterpretationFileTest, EachScaleGetsItsOwnSection) {
  // The dash before ЧЕЛОВЕК matters: the headings have the form ЧЕЛОВЕК - ТЕХНИКА, so the bare
  // word would be found in other sections too.
  const char* names[kScaleCount] = {"ПРИРОДА"_cp866, "ТЕХНИКА"_cp866, "- ЧЕЛОВЕК"_cp866,
                                    "ЗНАКОВАЯ СИСТЕМА"_cp866, "ХУДОЖЕСТВЕННЫЙ ОБРАЗ"_cp866};
  InterpretationDir dir;
  dir.write(shippedFile());
  for (int s = 0; s < kScaleCount; ++s) {
    SCOPED_TRACE(s);
    resetCurrentTest();
    CurrentTest.status = ResultStatus::Loaded;
    CurrentTest.scores[s] = 8;
    int count = loadInterpretation();
    EXPECT_GE(count, 16) << "a full window at least";
    EXPECT_LE(count, 40);
    int headings = 0;
    // The break counts each name once per section at most. A total of 1, with the name belonging
    // to scale s, means the right heading is there and no other.
    for (int scale = 0; scale < kScaleCount; ++scale)
      for (int i = 0; i < count; ++i)
        if (std::strstr(Interpretation.lineTable[i], names[scale])) {
          EXPECT_EQ(scale, s) << "another scale's heading in the section";
          ++headings;
          break;
        }
    EXPECT_EQ(headings, 1);
    releaseInterpretation();
  }

  // With no result the whole file is shown, every line of it.
  const std::string file = shippedFile();
  resetCurrentTest();
  // Each CR in the file belongs to a line end, as KeepsTheFormat checks, so counting them gives
  // the number of lines.
  EXPECT_EQ(loadInterpretation(), std::count(file.begin(), file.end(), '\r'));
  releaseInterpretation();
}

}  // namespace
