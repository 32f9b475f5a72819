#pragma once
// The result the saver stores as its i-th record, shared with the tests that
// check what it wrote.

#include <string>

#include "model/test_record.h"

inline void setSaverResult(const std::string& name, long i) {
  resetCurrentTest();
  CurrentTest.personName = name + " " + std::to_string(i);
  CurrentTest.sex = 2;
  CurrentTest.testDate = Date{96, 14, 3};
  for (int s = 0; s < kScaleCount; ++s) CurrentTest.scores[s] = static_cast<uint8_t>((i + s) % 9);
  CurrentTest.status = ResultStatus::Unsaved;
}
