/*
 * Checks the structure of a results file and builds the pieces a new one is made of: the header
 * and the record of the current test. The check walks from name to name, since names vary in
 * length and nothing in the file tells where a record starts.
 */
#include "store/results_file_format.h"

#include <cstring>

#include "app/current_test.h"
#include "survey/questionnaire.h"

std::optional<ResultsFileLayout> checkResultsFile(std::span<const uint8_t> file) {
  if (file.size() < kResultsHeaderSize + kResultsCountSize) return std::nullopt;
  const size_t end = file.size() - kResultsCountSize;
  ResultsFileLayout layout;
  // Low byte first: bytes 0x2C, 0x01 give 300.
  layout.count = file[end] | file[end + 1] << 8;
  if (layout.count == 0) return std::nullopt;
  // A count larger than the records that could fit is refused before any
  // memory is set aside for it.
  if (layout.count > (end - kResultsHeaderSize) / (kRecordFixedBytes + 1)) return std::nullopt;
  layout.nameOffsets.reserve(layout.count);
  size_t pos = kResultsHeaderSize;
  for (unsigned i = 0; i < layout.count; ++i) {
    // The search stops at the count, so a zero byte there cannot pass for a name's end.
    const void* nul = std::memchr(file.data() + pos, 0, end - pos);
    if (!nul) return std::nullopt;
    // A 6-character name at 59 has its NUL at 65, so the next record starts at 65 + 1 + 9 = 75.
    size_t next = static_cast<const uint8_t*>(nul) - file.data() + 1 + kRecordFixedBytes;
    if (next > end) return std::nullopt;
    layout.nameOffsets.push_back(pos);
    pos = next;
  }
  if (pos != end) return std::nullopt;
  return layout;
}

std::vector<uint8_t> resultsFileHeader() {
  std::vector<uint8_t> header{static_cast<uint8_t>(kScaleCount)};
  for (const char* name : scaleNames)
    header.insert(header.end(), name, name + std::strlen(name) + 1);
  header.push_back(8);  // the highest score a scale can reach
  return header;
}

std::vector<uint8_t> currentResultRecord() {
  // A name must be in hand: the optional is read without a check.
  const std::string& name = *CurrentTest.personName;
  std::vector<uint8_t> record(name.begin(), name.end());
  record.push_back(0);
  record.push_back(CurrentTest.sex);
  record.push_back(CurrentTest.testDate.day);
  record.push_back(CurrentTest.testDate.month);
  record.push_back(static_cast<uint8_t>(CurrentTest.testDate.year & 0xFF));
  record.insert(record.end(), CurrentTest.scores.begin(), CurrentTest.scores.end());
  return record;
}
