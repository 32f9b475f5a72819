// The records of a large file are found by several walks at once that must
// come out exactly as one walk from the header: every start, and where and
// why a damaged file stops. Files here are large enough for that, with the
// zero bytes in records' fixed parts that can mislead a walk that starts in
// the middle, and names of every length.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "model/results_file_diagnosis.h"
#include "model/results_file_format.h"
#include "support/test_seed.h"

namespace {

// One walk from the header, as far as records fit before end.
struct Walked {
  std::vector<size_t> starts;
  bool reachedEnd;
};

Walked walkAlone(const std::vector<uint8_t>& file, size_t end) {
  Walked w{{}, false};
  size_t pos = kResultsHeaderSize;
  while (pos < end) {
    const void* nul = std::memchr(file.data() + pos, 0, end - pos);
    if (!nul) return w;
    size_t next = static_cast<size_t>(static_cast<const uint8_t*>(nul) - file.data()) + 10;
    if (next > end) return w;
    w.starts.push_back(pos);
    pos = next;
  }
  w.reachedEnd = pos == end;
  return w;
}

std::vector<uint8_t> randomFile(std::mt19937& rng, unsigned records) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<uint8_t> file = resultsFileHeader();
  for (unsigned i = 0; i < records; ++i) {
    // Mostly short names, some of 32 bytes and more, a few of 64 and more.
    int length = pick(0, 9) == 0 ? pick(0, 90) : pick(0, 30);
    for (int k = 0; k < length; ++k) file.push_back(static_cast<uint8_t>(pick(1, 255)));
    file.push_back(0);
    for (size_t k = 0; k < kRecordFixedBytes; ++k)
      file.push_back(pick(0, 2) == 0 ? 0 : static_cast<uint8_t>(pick(0, 255)));
  }
  appendRecordCount(file, records);
  return file;
}

TEST(ResultsFileWalk, ALargeFileGivesTheStartsOfOneWalkFromTheHeader) {
  const unsigned seed = testSeed();
  SCOPED_TRACE(seedTrace(seed));
  std::mt19937 rng(seed);
  for (unsigned records : {6000u, 20000u, 65535u}) {
    SCOPED_TRACE(records);
    std::vector<uint8_t> file = randomFile(rng, records);
    Walked alone = walkAlone(file, file.size() - kResultsCountSize);
    ASSERT_TRUE(alone.reachedEnd);
    ResultsFileLayout layout{};
    ASSERT_TRUE(checkResultsFile(file, layout));
    EXPECT_EQ(layout.count, records);
    EXPECT_EQ(layout.nameOffsets, alone.starts);
    for (unsigned i = 0; i < records; i += 997)
      EXPECT_EQ(nameLength(file, layout, i),
                std::strlen(reinterpret_cast<const char*>(file.data() + layout.nameOffsets[i])));
  }
}

TEST(ResultsFileWalk, ADamagedLargeFileStopsWhereOneWalkStops) {
  const unsigned seed = testSeed();
  SCOPED_TRACE(seedTrace(seed));
  std::mt19937 rng(seed);
  auto pick = [&](size_t lo, size_t hi) {
    return std::uniform_int_distribution<size_t>(lo, hi)(rng);
  };
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    std::vector<uint8_t> file = randomFile(rng, 8000);
    // A NUL lost, a byte lost or the file cut short, anywhere.
    const size_t at = pick(kResultsHeaderSize, file.size() - 1);
    switch (round % 3) {
      case 0: {
        auto nul = std::find(file.begin() + static_cast<std::ptrdiff_t>(at), file.end(), 0);
        if (nul != file.end()) *nul = 'x';
        break;
      }
      case 1:
        file.erase(file.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      default:
        file.resize(at);
    }
    // Only the walk: the records' fields are random.
    ResultsFileDiagnosis d{};
    diagnoseResultsStructure(file, d);
    if (file.size() < kResultsHeaderSize + kResultsCountSize) continue;
    Walked toCount = walkAlone(file, file.size() - kResultsCountSize);
    if (toCount.reachedEnd) {
      EXPECT_EQ(d.wholeRecords, toCount.starts);
    } else if (d.fault == ResultsFileFault::TrailingBytes) {
      ASSERT_LE(d.wholeRecords.size(), toCount.starts.size());
      EXPECT_TRUE(std::equal(d.wholeRecords.begin(), d.wholeRecords.end(), toCount.starts.begin()));
    } else {
      EXPECT_EQ(d.wholeRecords, walkAlone(file, file.size()).starts);
      EXPECT_NE(d.fault, ResultsFileFault::None);
    }
  }
}

}  // namespace
