// Fuzz target for the results file reader. Whatever checkResultsFile accepts
// must be safe to walk by its offsets, and must stay acceptable once the
// writer has appended a record to it. Whatever the file, the records its
// diagnosis calls whole must lie whole inside it, one after another, and make
// a sound file when written out as repair writes them.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "model/results_file_diagnosis.h"
#include "model/results_file_format.h"
#include "model/test_record.h"

namespace {

void require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "results file fuzzer: %s\n", what);
  std::abort();
}

// Walks the records by the layout's offsets alone, never past the count.
void walkRecords(std::span<const uint8_t> file, const ResultsFileLayout& layout) {
  const size_t end = file.size() - kResultsCountSize;
  require(layout.count == static_cast<unsigned>(file[end] | file[end + 1] << 8),
          "count differs from the file's");
  require(layout.nameOffsets.size() == layout.count, "one offset per record");
  size_t expected = kResultsHeaderSize;
  for (size_t offset : layout.nameOffsets) {
    require(offset == expected, "a record does not start where the last one ended");
    require(offset < end, "a name starts outside the records");
    const void* nul = std::memchr(file.data() + offset, 0, end - offset);
    require(nul, "a name runs into the count");
    expected = static_cast<const uint8_t*>(nul) - file.data() + 1 + kRecordFixedBytes;
    require(expected <= end, "a record runs into the count");
  }
  require(expected == end, "the records do not end at the count");
}

// The file as appendResultRecord makes it: the records, one more, the count.
std::vector<uint8_t> appended(std::span<const uint8_t> file, unsigned count) {
  std::vector<uint8_t> out(file.begin(), file.end() - kResultsCountSize);
  appendRecord(out, currentResultRecord());
  appendRecordCount(out, count + 1);
  return out;
}

// The whole records of any file, and the sound file they make.
void checkWholeRecords(std::span<const uint8_t> file) {
  const ResultsFileDiagnosis d = diagnoseResultsFile(file);
  size_t expected = kResultsHeaderSize;
  for (size_t offset : d.wholeRecords) {
    require(offset == expected, "a whole record does not start where the last one ended");
    const void* nul = std::memchr(file.data() + offset, 0, file.size() - offset);
    require(nul, "a whole record's name has no end");
    expected = static_cast<const uint8_t*>(nul) - file.data() + 1 + kRecordFixedBytes;
    require(expected <= file.size(), "a whole record runs past the file");
  }
  if (d.wholeRecords.empty() || d.wholeRecords.size() > kMaxRecordCount) return;
  std::vector<uint8_t> repaired = resultsFileHeader();
  for (size_t offset : d.wholeRecords) appendRecord(repaired, recordAt(file, offset));
  appendRecordCount(repaired, static_cast<unsigned>(d.wholeRecords.size()));
  auto layout = checkResultsFile(repaired);
  require(layout && layout->count == d.wholeRecords.size(), "the repaired file is refused");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> file(data, size);
  checkWholeRecords(file);
  auto layout = checkResultsFile(file);
  if (!layout) return 0;
  walkRecords(file, *layout);
  if (layout->count >= kMaxRecordCount) return 0;  // the writer refuses these

  // The new record takes its name from the file's first, so names of any
  // bytes and length reach the check.
  CurrentTest.personName = reinterpret_cast<const char*>(data + layout->nameOffsets[0]);
  CurrentTest.scores = {1, 2, 3, 4, 5};
  std::vector<uint8_t> next = appended(file, layout->count);
  auto nextLayout = checkResultsFile(next);
  require(nextLayout.has_value(), "the appended file is refused");
  walkRecords(next, *nextLayout);
  require(std::equal(layout->nameOffsets.begin(), layout->nameOffsets.end(),
                     nextLayout->nameOffsets.begin()),
          "appending moved an old record");
  return 0;
}
