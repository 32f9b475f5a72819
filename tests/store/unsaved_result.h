#pragma once
// The result in hand that the store tests save, keep and lose: Ян, male,
// 06.05.95, scores 3 5 8 2 0, not yet written.

#include "model/test_record.h"

inline void setUnsavedResult() {
  CurrentTest.personName = "\x9F\xAD";
  CurrentTest.sex = 1;
  CurrentTest.testDate = Date{95, 6, 5};
  CurrentTest.scores = {3, 5, 8, 2, 0};
  CurrentTest.status = ResultStatus::Unsaved;
}
