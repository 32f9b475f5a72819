#pragma once
// The seed of a randomised test: VECTORIUM_TEST_SEED when set, so that a
// failure can be run again exactly, else a fresh one. Tests put it in a
// SCOPED_TRACE, so every failure prints it.

#include <cstdlib>
#include <random>
#include <string>

inline unsigned testSeed() {
  if (const char* given = std::getenv("VECTORIUM_TEST_SEED"); given && *given)
    return static_cast<unsigned>(std::strtoul(given, nullptr, 10));
  return std::random_device{}();
}

inline std::string seedTrace(unsigned seed) {
  return "seed " + std::to_string(seed) +
         " (run again with VECTORIUM_TEST_SEED=" + std::to_string(seed) + ")";
}
