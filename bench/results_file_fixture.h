#pragma once
// A kvtfio.dat written straight from its format, to start the program on a
// list of tested persons without typing them in.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct FixtureRecord {
  std::string name;  // CP866
  uint8_t sex, day, month, year;
  uint8_t scores[5];
};

// Writes kvtfio.dat in `dir`; false when it cannot.
bool writeResultsFile(const std::filesystem::path& dir, const std::vector<FixtureRecord>& records);
