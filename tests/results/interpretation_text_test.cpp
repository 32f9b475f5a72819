/*
 * Feeds small hand-made interpretation files to loadInterpretation and checks which lines it
 * finds. A test writes kvttolk.dat into its own current directory, sets CurrentTest to pick a
 * section or to hold no result, loads, and reads the returned number of lines through
 * Interpretation.lineTable. CurrentTest and Interpretation are globals, so both are reset before
 * each test. The table points into the loaded buffer, so lines have to be read before
 * releaseInterpretation.
 */
#include "results/interpretation_text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "model/test_record.h"
#include "results/interpretation_dir.h"

namespace {

using Scores = std::array<uint8_t, kScaleCount>;

// One short section per scale, each line naming its section.
const std::string kFiveSections =
    "~P0\r\nP1\r\n~T0\r\nT1\r\n~H0\r\n~Z0\r\nZ1\r\nZ2\r\n~A0\r\nA1\r\n";

class InterpretationTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCurrentTest();
    releaseInterpretation();
  }
  void TearDown() override { releaseInterpretation(); }

  // Unsaved and Loaded both count as a result in hand, and the cases below use either one.
  static void withResult(Scores scores, ResultStatus status = ResultStatus::Unsaved) {
    CurrentTest.status = status;
    CurrentTest.scores = scores;
  }
  // Scores that make scale s the only leader.
  static void leader(int s) {
    // The other scores are zero, so 8 at s cannot tie.
    Scores scores{};
    scores[s] = 8;
    withResult(scores);
  }
  // The lines of the last load, read through the table.
  static std::vector<std::string> lines(int count) {
    // Copies the lines into strings of their own, which stay good after the text is released. It
    // relies on each counted line being ended by a NUL in the buffer.
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.emplace_back(Interpretation.lineTable[i]);
    return out;
  }
  // Offset of a table entry inside the buffer.
  static long offsetOf(int entry) {
    // Needs a text in hand: entries are addresses inside the buffer, and the difference is a byte
    // position in the file.
    return Interpretation.lineTable[entry] - Interpretation.buffer->data();
  }

  InterpretationDir dir;
};

TEST_F(InterpretationTextTest, TheFirstScaleWithTheHighestScoreChoosesTheSection) {
  struct Case {
    const char* name;
    ResultStatus status;
    Scores scores;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"a tie goes to the earlier scale", ResultStatus::Unsaved, {3, 5, 2, 5, 5}, {"T0", "T1"}},
      {"Природа leads", ResultStatus::Loaded, {8, 3, 3, 3, 3}, {"P0", "P1"}},
      {"a one-line section", ResultStatus::Loaded, {2, 2, 7, 6, 3}, {"H0"}},
      {"Знаковая система leads", ResultStatus::Unsaved, {4, 4, 4, 5, 3}, {"Z0", "Z1", "Z2"}},
      {"the last section runs to the end", ResultStatus::Unsaved, {0, 5, 5, 2, 8}, {"A0", "A1"}},
  };
  dir.write(kFiveSections);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    withResult(c.scores, c.status);
    int count = loadInterpretation();
    EXPECT_EQ(lines(count), c.expected);
    releaseInterpretation();
  }
}

TEST_F(InterpretationTextTest, ScoresAreFoundBeforeTheSectionIsChosen) {
  dir.write(kFiveSections);
  withResult({3, 5, 2, 5, 5});
  CurrentTest.maxScore = 0;  // stale: the loader must not trust it
  CurrentTest.minScore = 9;
  EXPECT_EQ(loadInterpretation(), 2);
  EXPECT_EQ(CurrentTest.maxScore, 5);
  EXPECT_EQ(CurrentTest.minScore, 2);
  EXPECT_EQ(*Interpretation.lineTable[2], '~') << "the next mark ends the section, in place";
}

TEST_F(InterpretationTextTest, AnUnterminatedLastLineIsNotCounted) {
  dir.write("~P0\r\n~T0\r\n~H0\r\n~Z0\r\n~A0\r\nA1");
  leader(4);
  ASSERT_EQ(loadInterpretation(), 1);
  EXPECT_STREQ(Interpretation.lineTable[0], "A0");
  // A1 has no CR LF, so it is ended by the NUL that follows the file's bytes, and the count stays
  // at 1.
  EXPECT_STREQ(Interpretation.lineTable[1], "A1") << "the entry after the last line is set";
}

TEST_F(InterpretationTextTest, TheByteAfterACrIsNeverLookedAt) {
  // A mark right after a bare CR is taken for its LF: the section goes on.
  dir.write("~P0\r~T0\r\n~H0\r\n");
  leader(0);
  // The ~ after the bare CR is stepped over like an LF, so the second line is T0 with no trace of
  // the mark. The section then ends at the ~ of H0.
  EXPECT_EQ(lines(loadInterpretation()), (std::vector<std::string>{"P0", "T0"}));
}

TEST_F(InterpretationTextTest, WithNoResultTheWholeFileIsOneText) {
  dir.write(kFiveSections);
  CurrentTest.maxScore = 6;
  ASSERT_EQ(loadInterpretation(), 10);
  EXPECT_EQ(offsetOf(0), 1) << "the text starts at byte 1";
  // Inner marks turn into spaces when the whole file is shown, hence " T0". The first mark is
  // skipped instead, so P0 has no space before it.
  EXPECT_EQ(lines(10), (std::vector<std::string>{"P0", "P1", " T0", "T1", " H0", " Z0", "Z1", "Z2",
                                                 " A0", "A1"}));
  // The stale 6 is gone: the highest score is worked out again even when there is no result.
  EXPECT_EQ(CurrentTest.maxScore, 0);
}

TEST_F(InterpretationTextTest, TheFirstByteIsSkippedWhateverItIs) {
  dir.write("XP0\r\nP1\r\n~T0\r\n");
  EXPECT_EQ(lines(loadInterpretation()), (std::vector<std::string>{"P0", "P1", " T0"}));
  releaseInterpretation();
  leader(0);
  // Section 0 starts at byte 1 without a mark being looked for, so the X in its place does no
  // harm.
  EXPECT_EQ(lines(loadInterpretation()), (std::vector<std::string>{"P0", "P1"}));
}

TEST_F(InterpretationTextTest, TextsWithoutCrLfLinesGiveNoLines) {
  struct Case {
    const char* name;
    std::string file;
    int leader;  // -1: no result in hand
  };
  const Case cases[] = {
      {"LF-only line ends, whole file", "~P0\nP1\n~T0\nT1\n", -1},
      {"LF-only line ends, a section", "~P0\nP1\n~T0\nT1\n", 1},
      {"an empty file", "", -1},
      {"fewer sections than the scale's number", "~P0\r\n~T0\r\n", 2},
      {"the file ends on the scale's last mark", "~P0\r\n~T0\r\n~H0\r\n~Z0\r\n", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write(c.file);
    // A leader of -1 stands for no result, which asks for the whole file.
    if (c.leader < 0)
      resetCurrentTest();
    else
      leader(c.leader);
    EXPECT_EQ(loadInterpretation(), 0);
    releaseInterpretation();
  }
}

TEST_F(InterpretationTextTest, ASixteenLineSectionEndsOnTheNextMarkOrTheFinalNul) {
  const std::string sixteen = crlfLines("L", 16);
  dir.write("~P0\r\n~" + sixteen + "~H0\r\n");
  leader(1);
  ASSERT_EQ(loadInterpretation(), 16);
  EXPECT_STREQ(Interpretation.lineTable[15], "L15");
  EXPECT_EQ(*Interpretation.lineTable[16], '~');
  releaseInterpretation();

  dir.write("~P0\r\n~T0\r\n~H0\r\n~Z0\r\n~" + sixteen);
  leader(4);
  ASSERT_EQ(loadInterpretation(), 16);
  EXPECT_EQ(offsetOf(16), static_cast<long>(Interpretation.buffer->size()) - 1);
  EXPECT_EQ(*Interpretation.lineTable[16], '\0');
}

TEST_F(InterpretationTextTest, AMissingFileGivesNothingAndTakesNothing) {
  EXPECT_EQ(loadInterpretation(), 0);
  EXPECT_FALSE(Interpretation.buffer.has_value());

  // After a load and its release there is still nothing to release.
  dir.write(kFiveSections);
  EXPECT_EQ(loadInterpretation(), 10);
  releaseInterpretation();
  dir.remove();
  EXPECT_EQ(loadInterpretation(), 0);
  EXPECT_FALSE(Interpretation.buffer.has_value());

  // A text still held is left as it was, table and all.
  dir.write(kFiveSections);
  ASSERT_EQ(loadInterpretation(), 10);
  // The address and the table are noted to show that a failed load neither replaces nor moves the
  // text in hand. The returned 0 then says nothing about the text still held.
  const char* held = Interpretation.buffer->data();
  auto table = Interpretation.lineTable;
  dir.remove();
  EXPECT_EQ(loadInterpretation(), 0);
  ASSERT_TRUE(Interpretation.buffer.has_value());
  EXPECT_EQ(Interpretation.buffer->data(), held);
  EXPECT_EQ(Interpretation.lineTable, table);
  EXPECT_STREQ(Interpretation.lineTable[2], " T0");
}

TEST_F(InterpretationTextTest, TextsPastTheLimitsAreCutAtWhatFits) {
  // More line ends than the table takes: counting stops at the 129th.
  dir.write("~" + crlfLines("L", 200));
  ASSERT_EQ(loadInterpretation(), kInterpretationMaxLines);
  EXPECT_STREQ(Interpretation.lineTable[128], "L128");
  // Entry 129 is past the counted lines, and its CR has not been turned into a NUL. Four
  // characters are compared, as a C string would run on into the lines after it.
  EXPECT_EQ(std::string(Interpretation.lineTable[129], 4), "L129");
  releaseInterpretation();

  // Only the first 32 767 bytes are read; a line cut there does not count.
  const std::string full = "~" + std::string(32764, 'x') + "\r\n";  // exactly the limit
  struct Case {
    const char* name;
    std::string file;
    int lines;
  };
  // The limit is 32767 bytes, and full is 1 + 32764 + 2. In the third case the CR is the last byte
  // read and still ends its line, since the LF is not looked at. In the fourth the second line
  // loses its CR LF and is not counted.
  const Case cases[] = {
      {"exactly the limit", full, 1},
      {"a line past the limit", full + "more\r\n", 1},
      {"the limit falls between CR and LF", "~" + std::string(32765, 'x') + "\r\ny\r\n", 1},
      {"the limit falls inside a line", "~a\r\n" + std::string(32770, 'x') + "\r\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write(c.file);
    EXPECT_EQ(loadInterpretation(), c.lines);
    ASSERT_TRUE(Interpretation.buffer.has_value());
    // The one byte over the limit is the closing NUL, at index 32767.
    EXPECT_EQ(Interpretation.buffer->size(), static_cast<size_t>(kInterpretationMaxBytes) + 1);
    EXPECT_EQ(Interpretation.buffer->back(), '\0');
    // This matters when the limit splits a CR LF: the CR is at 32766, and stepping over a full
    // pair would give 32768, past the closing NUL. The entry after the last line must not go
    // beyond 32767.
    EXPECT_LE(offsetOf(c.lines), kInterpretationMaxBytes);
    releaseInterpretation();
  }
}

}  // namespace
