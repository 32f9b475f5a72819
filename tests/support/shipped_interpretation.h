#pragma once
// The interpretation file the program ships, read whole, for tests that
// cut and lay out its real sections. INTERPRETATION_FILE is its path.

#include <string>
#include <vector>

#include "support/temp_dir.h"

inline std::vector<char> shippedInterpretation() {
  const std::string bytes = readFile(INTERPRETATION_FILE);
  return {bytes.begin(), bytes.end()};
}
