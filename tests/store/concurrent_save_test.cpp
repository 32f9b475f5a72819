// Two programs saving into one folder at once lose no record: the folder lock
// makes each read-modify-replace whole.

#include <gtest/gtest.h>

#include <cstdio>

#include "model/results_file_format.h"
#include "store/saved_files.h"
#include "store/saver_process.h"
#include "support/temp_dir.h"

namespace {

constexpr int kSavesEach = 500;

// The records of file named "name i", in file order, as their numbers i;
// each must be byte for byte the saver's record.
std::vector<long> savedNumbers(const std::string& file, const std::string& name) {
  std::vector<long> numbers;
  auto layout = checkResultsFile({reinterpret_cast<const uint8_t*>(file.data()), file.size()});
  if (!layout) return numbers;
  const std::string prefix = name + " ";
  for (size_t offset : layout->nameOffsets) {
    std::string person = file.c_str() + offset;
    if (person.compare(0, prefix.size(), prefix) != 0) continue;
    long i = std::stol(person.substr(prefix.size()));
    std::string record = saverRecord(name, i);
    EXPECT_EQ(file.compare(offset, record.size(), record), 0) << person;
    numbers.push_back(i);
  }
  return numbers;
}

TEST(ConcurrentSaveTest, TwoSaversAtOnceKeepEveryRecordInOrder) {
  TempDir dir;  // no file yet: both race to create it too
  SaverProcess a(dir.path(), "A", kSavesEach);
  SaverProcess b(dir.path(), "B", kSavesEach);
  a.waitReady();
  b.waitReady();
  EXPECT_TRUE(exitedWith(a.wait(), 0));
  EXPECT_TRUE(exitedWith(b.wait(), 0));

  const std::string file = readFile(kResultsFileName);
  auto layout = checkResultsFile({reinterpret_cast<const uint8_t*>(file.data()), file.size()});
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->count, 2u * kSavesEach);
  std::vector<long> inOrder(kSavesEach);
  for (int i = 0; i < kSavesEach; ++i) inOrder[i] = i + 1;
  EXPECT_EQ(savedNumbers(file, "A"), inOrder);
  EXPECT_EQ(savedNumbers(file, "B"), inOrder);
  EXPECT_TRUE(otherEntries(dir.path()).empty());

  // How far the two were interleaved, to show they did run at once.
  int switches = 0;
  for (unsigned i = 1; i < layout->count; ++i)
    switches += file[layout->nameOffsets[i]] != file[layout->nameOffsets[i - 1]];
  std::printf("%u records, %d switches between the savers\n", layout->count, switches);
}

}  // namespace
