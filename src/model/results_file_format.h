#pragma once
// The results file kvtfio.dat: a 59-byte header of the scale names, the
// records one after another (name, NUL, sex, day, month, year, five scores),
// and the record count in the last two bytes, low byte first.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/test_record.h"

inline constexpr const char* kResultsFileName = "kvtfio.dat";
// The unsaved results beside it (see recovery_file.h) are named from this:
// kvtfio.dat.unsaved.N, one for each running program.
inline constexpr const char* kRecoveryFileName = "kvtfio.dat.unsaved";
inline constexpr size_t kResultsHeaderSize = 59;
inline constexpr size_t kResultsCountSize = 2;
inline constexpr size_t kRecordFixedBytes = 9;  // after the name's NUL
inline constexpr unsigned kMaxRecordCount = 65535;
// The largest file the format holds: the most records, each with a name as
// long as the name field takes. A larger file is damaged, and is refused
// before anything is sized from it.
inline constexpr size_t kMaxResultsFileSize =
    kResultsHeaderSize + kMaxRecordCount * (kPersonNameLength + 1 + kRecordFixedBytes) +
    kResultsCountSize;

// Where each record's name starts, after a check of the whole structure.
struct ResultsFileLayout {
  unsigned count;
  std::vector<size_t> nameOffsets;  // from the start of the file
};

// The layout of a file in the format, or nullopt for one that is not: shorter
// than a header and a count, a count of 0, a name without its NUL, records
// that do not end exactly at the count. The records' fields are not judged:
// the program reads a record another program wrote with an empty name.
std::optional<ResultsFileLayout> checkResultsFile(std::span<const uint8_t> file);

// The same into layout, whose offsets keep their memory from one file to
// the next; false (and a count of 0) for a file not in the format.
bool checkResultsFile(std::span<const uint8_t> file, ResultsFileLayout& layout);

// The length of record i's name in a checked file, from where the next
// record starts: no scan of the name.
inline size_t nameLength(std::span<const uint8_t> file, const ResultsFileLayout& layout,
                         unsigned i) {
  const size_t end =
      i + 1 < layout.count ? layout.nameOffsets[i + 1] : file.size() - kResultsCountSize;
  return end - layout.nameOffsets[i] - 1 - kRecordFixedBytes;
}

// Record i's bytes in a checked file: its name, the name's NUL, the fixed part.
inline std::span<const uint8_t> recordBytesAt(std::span<const uint8_t> file,
                                              const ResultsFileLayout& layout, unsigned i) {
  return file.subspan(layout.nameOffsets[i], nameLength(file, layout, i) + 1 + kRecordFixedBytes);
}

// One record as the file holds it.
struct ResultRecord {
  std::string_view name;  // CP866, without its NUL
  uint8_t sex;            // 1 male, 2 female, 0 none chosen
  uint8_t day;
  uint8_t month;
  uint8_t year;  // the last two digits
  std::array<uint8_t, kScaleCount> scores;
  // The same bytes in the file: the same result.
  bool operator==(const ResultRecord&) const = default;
};

// The record whose name starts at nameOffset, one of the offsets of a checked
// layout; its name points into file.
ResultRecord recordAt(std::span<const uint8_t> file, size_t nameOffset);

// The bytes of record, after what out holds.
void appendRecord(std::vector<uint8_t>& out, const ResultRecord& record);

// The count that ends a file, after what out holds.
void appendRecordCount(std::vector<uint8_t>& out, unsigned count);

// The header a new file starts with.
std::vector<uint8_t> resultsFileHeader();

// The record of CurrentTest: its name, sex, date and scores; the name points
// into CurrentTest.
ResultRecord currentResultRecord();
