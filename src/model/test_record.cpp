/*
 * Defines the zeroed global test record and resets it by overwriting it whole.
 */
#include "model/test_record.h"

TestRecord CurrentTest{};

void resetCurrentTest() {
  CurrentTest = TestRecord{};
}
