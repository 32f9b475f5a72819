#pragma once
// The results file kvtfio.dat: a 59-byte header of the scale names, the
// records one after another (name, NUL, sex, day, month, year, five scores),
// and the record count in the last two bytes, low byte first.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr const char* kResultsFileName = "kvtfio.dat";
inline constexpr size_t kResultsHeaderSize = 59;
inline constexpr size_t kResultsCountSize = 2;
inline constexpr size_t kRecordFixedBytes = 9;  // after the name's NUL
inline constexpr unsigned kMaxRecordCount = 65535;

// Where each record's name starts, after a check of the whole structure.
struct ResultsFileLayout {
  unsigned count;
  std::vector<size_t> nameOffsets;  // from the start of the file
};

// The layout of a file in the format, or nullopt for one that is not: shorter
// than a header and a count, a count of 0, a name without its NUL, records
// that do not end exactly at the count.
std::optional<ResultsFileLayout> checkResultsFile(std::span<const uint8_t> file);

// The header a new file starts with.
std::vector<uint8_t> resultsFileHeader();

// The record of CurrentTest: its name, sex, date and scores.
std::vector<uint8_t> currentResultRecord();
