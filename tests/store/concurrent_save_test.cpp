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
