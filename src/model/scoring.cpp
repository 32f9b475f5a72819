/*
 * Scores the answers in CurrentTest, then finds the highest and lowest score; computeScores has to
 * run first, as findScoreExtremes reads what it leaves.
 */
#include "model/scoring.h"

#include "model/questionnaire.h"
#include "model/test_record.h"

void computeScores() {
  for (int s = 0; s < kScaleCount; ++s) {
    for (int p = 0; p < kKeyPairsPerScale; ++p) {
      // The key is flat, two entries a pair: scale 0's pair 3 sits at 6 and 7.
      int base = (s * kKeyPairsPerScale + p) * 2;
      int question = answerKey[base], alternative = answerKey[base + 1];
      // Whole bytes are compared: an answer other than 0 or 1 counts nowhere.
      if (CurrentTest.answers[question - 1] == alternative) ++CurrentTest.scores[s];
    }
  }
}

void findScoreExtremes() {
  CurrentTest.maxScore = CurrentTest.minScore = CurrentTest.scores[0];
  for (int i = 1; i < kScaleCount; ++i) {
    if (CurrentTest.scores[i] > CurrentTest.maxScore) CurrentTest.maxScore = CurrentTest.scores[i];
    if (CurrentTest.scores[i] < CurrentTest.minScore) CurrentTest.minScore = CurrentTest.scores[i];
  }
}
