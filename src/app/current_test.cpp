/*
 * Holds the current test record and resets it to its defaults.
 */
#include "app/current_test.h"

TestRecord CurrentTest{};

void resetCurrentTest() {
  CurrentTest = TestRecord{};
}
