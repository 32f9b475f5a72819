/*
 * Computes the bytes a results file should hold after a run of saves, and takes such files apart
 * again, so that a test can compare a real file with a built one. The shape kept throughout is a
 * header, the records, then a two-byte count; adding records means dropping the old count and
 * writing the new total behind them. Records are made through the current result, so building an
 * expected file replaces the result in hand.
 */
#include "store/saved_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "model/results_file_format.h"
#include "platform/files/posix_file.h"
#include "tools/saver_result.h"

std::string saverRecord(const std::string& name, long i) {
  setSaverResult(name, i);
  std::vector<uint8_t> record;
  appendRecord(record, currentResultRecord());
  return {record.begin(), record.end()};
}

std::string withSaverRecords(const std::string& old, const std::string& name, long from, long to) {
  unsigned count = 0;
  std::string out;
  if (old.empty()) {
    std::vector<uint8_t> header = resultsFileHeader();
    out.assign(header.begin(), header.end());
  } else {
    // The count's low byte comes first: 0x2C 0x01 reads as 44 + 256 = 300. The casts keep bytes
    // from 0x80 up from turning negative.
    count = static_cast<uint8_t>(old[old.size() - 2]) | static_cast<uint8_t>(old.back()) << 8;
    out = old.substr(0, old.size() - kResultsCountSize);
  }
  for (long i = from; i <= to; ++i) out += saverRecord(name, i);
  count += static_cast<unsigned>(to - from + 1);
  out += static_cast<char>(count & 0xFF);
  out += static_cast<char>(count >> 8);
  return out;
}

std::string savedFile(const std::string& name, long count) {
  return withSaverRecords("", name, 1, count);
}

std::vector<std::string> otherEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name != kResultsFileName) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool isTempName(const std::string& name) {
  return isReplaceTemp(name, kResultsFileName);
}

std::vector<long> savedNumbers(const std::string& file, const std::string& name) {
  std::vector<long> numbers;
  auto layout = checkResultsFile({reinterpret_cast<const uint8_t*>(file.data()), file.size()});
  if (!layout) return numbers;
  // The space keeps longer names out: for "A", "A 1" is taken and "AB 1" is not.
  const std::string prefix = name + " ";
  for (size_t offset : layout->nameOffsets) {
    std::string person = file.c_str() + offset;
    if (!person.starts_with(prefix)) continue;
    long i = std::stol(person.substr(prefix.size()));
    std::string expected = saverRecord(name, i);
    // compare stops at the file's end, so a record cut short counts as different.
    EXPECT_EQ(file.compare(offset, expected.size(), expected), 0) << person;
    numbers.push_back(i);
  }
  return numbers;
}

std::vector<std::string> recordNames(const std::string& file) {
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  std::vector<std::string> names;
  if (auto layout = checkResultsFile(bytes))
    for (size_t offset : layout->nameOffsets) names.emplace_back(file.c_str() + offset);
  return names;
}
