#pragma once
// The one test result the program holds, and where it came from.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/time/clock.h"

enum class ResultStatus : uint8_t {
  None = 0,     // no result in hand
  Unsaved = 1,  // a new result not yet written to the results file
  Loaded = 2,   // restored from the results file
};

inline constexpr int kQuestionCount = 20;
inline constexpr int kScaleCount = 5;
inline constexpr size_t kPersonNameLength = 57;  // the most characters a name field takes

struct TestRecord {
  std::optional<std::string> personName;  // CP866; absent until entered or restored
  ResultStatus status;
  uint8_t sex;  // 1 male, 2 female, 0 none chosen
  uint8_t minScore;
  Date testDate;                                // year holds its last two digits only
  std::array<uint8_t, kQuestionCount> answers;  // 0 first statement (A), 1 second (B)
  uint8_t maxScore;
  std::array<uint8_t, kScaleCount> scores;  // per Scale
};

extern TestRecord CurrentTest;

// The record as at start-up: status None, no name, every number 0.
void resetCurrentTest();
