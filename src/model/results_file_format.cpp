/*
 * Checks, takes apart and builds the bytes of a results file. The check leaves the structure to
 * diagnoseResultsStructure and yields the name offsets that recordAt needs, since recordAt itself
 * tests no bounds. A file is built in order: the header, each record, then the count.
 */
#include "model/results_file_format.h"

#include <algorithm>
#include <cstring>

#include "model/questionnaire.h"
#include "model/results_file_diagnosis.h"
#include "model/test_record.h"

std::optional<ResultsFileLayout> checkResultsFile(std::span<const uint8_t> file) {
  ResultsFileLayout layout{};
  if (!checkResultsFile(file, layout)) return std::nullopt;
  return layout;
}

bool checkResultsFile(std::span<const uint8_t> file, ResultsFileLayout& layout) {
  ResultsFileDiagnosis d{};
  // The offset list is lent to the diagnosis and taken back below, so its memory is reused.
  d.wholeRecords = std::move(layout.nameOffsets);
  diagnoseResultsStructure(file, d);
  layout.nameOffsets = std::move(d.wholeRecords);
  // After a fault nameOffsets may still list records that read whole, so only the count of 0 marks
  // the layout as unusable.
  layout.count = d.fault == ResultsFileFault::None ? d.count : 0;
  return d.fault == ResultsFileFault::None;
}

std::vector<uint8_t> resultsFileHeader() {
  std::vector<uint8_t> header{static_cast<uint8_t>(kScaleCount)};
  for (const char* name : scaleNames)
    header.insert(header.end(), name, name + std::strlen(name) + 1);
  header.push_back(8);  // the highest score a scale can reach
  return header;
}

ResultRecord recordAt(std::span<const uint8_t> file, size_t nameOffset) {
  const char* name = reinterpret_cast<const char*>(file.data() + nameOffset);
  ResultRecord record;
  record.name = std::string_view(name, std::strlen(name));
  // The fixed bytes start past the NUL: a 5-byte name at offset 59 has its NUL at 64 and its sex
  // at 65.
  const uint8_t* fixed = file.data() + nameOffset + record.name.size() + 1;
  record.sex = fixed[0];
  record.day = fixed[1];
  record.month = fixed[2];
  record.year = fixed[3];
  std::copy_n(fixed + 4, kScaleCount, record.scores.begin());
  return record;
}

void appendRecord(std::vector<uint8_t>& out, const ResultRecord& record) {
  out.insert(out.end(), record.name.begin(), record.name.end());
  out.push_back(0);
  out.insert(out.end(), {record.sex, record.day, record.month, record.year});
  out.insert(out.end(), record.scores.begin(), record.scores.end());
}

// A count of 300 is stored as 44, 1; bits above the sixteenth are lost.
void appendRecordCount(std::vector<uint8_t>& out, unsigned count) {
  out.push_back(static_cast<uint8_t>(count & 0xFF));
  out.push_back(static_cast<uint8_t>(count >> 8));
}

ResultRecord currentResultRecord() {
  return ResultRecord{*CurrentTest.personName,
                      CurrentTest.sex,
                      CurrentTest.testDate.day,
                      CurrentTest.testDate.month,
                      static_cast<uint8_t>(CurrentTest.testDate.year & 0xFF),
                      CurrentTest.scores};
}
