/*
 * Runs the scoring on whole answer sheets and checks the tables it reads. Answers go into the
 * global CurrentTest, computeScores adds a point for each answer found in answerKey, and
 * findScoreExtremes leaves the highest and lowest score beside them. Every question has two
 * alternatives on two different scales, so a full sheet always shares out 20 points.
 */
#include "model/scoring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

#include "model/questionnaire.h"
#include "model/test_record.h"

namespace {

using Scores = std::array<uint8_t, kScaleCount>;

// The reset has to come first because computeScores adds to the scores already there. The extremes
// stay in CurrentTest, where the caller reads them after this returns.
Scores score(const std::array<uint8_t, kQuestionCount>& answers) {
  resetCurrentTest();
  CurrentTest.answers = answers;
  computeScores();
  findScoreExtremes();
  return CurrentTest.scores;
}

std::array<uint8_t, kQuestionCount> answersBy(uint8_t (*rule)(int question)) {
  std::array<uint8_t, kQuestionCount> a{};
  for (int q = 1; q <= kQuestionCount; ++q) a[q - 1] = rule(q);
  return a;
}

TEST(Scoring, KnownAnswerPatterns) {
  struct Case {
    const char* name;
    uint8_t (*rule)(int);
    Scores scores;
    uint8_t max, min;
  };
  // All A and all B add up to 8 on each scale. Questions 11 to 20 use the same scales as 1 to 10,
  // so A for one half and B for the other gives half of each, 4 everywhere. Question 3 turned to B
  // moves one point from the last scale to the first: 6 becomes 7 and 4 becomes 3.
  const Case cases[] = {
      {"all A", [](int) -> uint8_t { return 0; }, {6, 4, 4, 2, 4}, 6, 2},
      {"all B", [](int) -> uint8_t { return 1; }, {2, 4, 4, 6, 4}, 6, 2},
      {"A then B", [](int q) -> uint8_t { return q > 10; }, {4, 4, 4, 4, 4}, 4, 4},
      {"B then A", [](int q) -> uint8_t { return q <= 10; }, {4, 4, 4, 4, 4}, 4, 4},
      {"alternating from A", [](int q) -> uint8_t { return q % 2 == 0; }, {2, 2, 4, 6, 6}, 6, 2},
      {"only question 3 B", [](int q) -> uint8_t { return q == 3; }, {7, 4, 4, 2, 3}, 7, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(score(answersBy(c.rule)), c.scores);
    EXPECT_EQ(CurrentTest.maxScore, c.max);
    EXPECT_EQ(CurrentTest.minScore, c.min);
  }
}

TEST(Scoring, AnAnswerOtherThanZeroOrOneCountsNowhere) {
  auto a = answersBy([](int) -> uint8_t { return 0; });
  // Question 1 loses its point on the first scale, 6 to 5, and no other scale gains it, so the
  // total is 19.
  a[0] = 0xFF;
  Scores s = score(a);
  EXPECT_EQ(s, (Scores{5, 4, 4, 2, 4}));
  EXPECT_EQ(std::accumulate(s.begin(), s.end(), 0), 19);
}

TEST(Scoring, AddsToScoresItDoesNotClear) {
  resetCurrentTest();
  CurrentTest.scores = {1, 1, 1, 1, 1};
  // The answers are all 0 after the reset, so the all A pattern {6, 4, 4, 2, 4} comes on top of
  // the ones.
  computeScores();
  EXPECT_EQ(CurrentTest.scores, (Scores{7, 5, 5, 3, 5}));
}

TEST(Questionnaire, KeyCoversEveryAlternativeOnceAndEachQuestionOnTwoScales) {
  int seen[kQuestionCount + 1][2] = {};
  int scaleOf[kQuestionCount + 1][2];
  for (int s = 0; s < kScaleCount; ++s)
    for (int p = 0; p < kKeyPairsPerScale; ++p) {
      // The key is a flat list of pairs, scale after scale: the question at the even index, its
      // alternative at the odd one after it.
      int q = answerKey[(s * kKeyPairsPerScale + p) * 2];
      int a = answerKey[(s * kKeyPairsPerScale + p) * 2 + 1];
      // Has to stop the test before q and a are used as indexes into the two arrays.
      ASSERT_TRUE(q >= 1 && q <= kQuestionCount && (a == 0 || a == 1));
      ++seen[q][a];
      scaleOf[q][a] = s;
    }
  for (int q = 1; q <= kQuestionCount; ++q) {
    EXPECT_EQ(seen[q][0], 1) << q;
    EXPECT_EQ(seen[q][1], 1) << q;
    EXPECT_NE(scaleOf[q][0], scaleOf[q][1]) << q;
    if (q <= 10) {
      EXPECT_EQ(scaleOf[q][0], scaleOf[q + 10][0]) << q;
      EXPECT_EQ(scaleOf[q][1], scaleOf[q + 10][1]) << q;
    }
  }
}

TEST(Questionnaire, StatementsAsStored) {
  for (const char* s : questionPairs) {
    size_t n = std::strlen(s);
    EXPECT_TRUE(n >= 15 && n <= 65) << n;
    // Compared as unsigned, since the Cyrillic bytes lie above 0x7F and would be negative in a
    // signed char.
    for (size_t i = 0; i < n; ++i) EXPECT_GE(static_cast<uint8_t>(s[i]), 0x20);
  }
  // Statement A of question n is at (n - 1) * 2, so 4A is 6, 13A is 24 and 3A is 4.
  EXPECT_EQ(std::strlen(questionPairs[6]), 65u);   // 4A
  EXPECT_EQ(std::strlen(questionPairs[24]), 65u);  // 13A
  // 3A keeps its Latin p: откpыток.
  const char* a3 = questionPairs[4];
  const char* word = std::strstr(a3,
                                 "\xAE\xE2\xAA"
                                 "p");
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(std::strlen(scaleNames[3]), 16u);
}

}  // namespace
