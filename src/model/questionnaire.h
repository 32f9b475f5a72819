#pragma once
// The questionnaire's constant tables.

#include <array>
#include <cstdint>

#include "model/test_record.h"

// Scale index order, used everywhere: scores, key, chart columns,
// interpretation sections, results file header.
enum Scale : int {
  kNature = 0,
  kTechnology = 1,
  kPeople = 2,
  kSignSystems = 3,
  kArtisticImage = 4,
};

extern const char* const scaleNames[kScaleCount];

// The questionnaire's name as its report pages give it, in UTF-8.
inline constexpr const char* kQuestionnaireTitle = "Векториум опросник";

// Statement A of question q (1..20) is element 2q-2, statement B element 2q-1,
// so a question's pair can be handed to the list picker as two items.
extern const char* const questionPairs[2 * kQuestionCount];

inline constexpr int kKeyPairsPerScale = 8;
// For each scale in order, 8 pairs of (question 1..20, alternative 0 or 1).
extern const std::array<uint8_t, kScaleCount * kKeyPairsPerScale * 2> answerKey;
