// The test programs' main: each test starts in an empty temporary folder of
// its own, so no test sees files of the folder it was started from (a
// kvttolk.dat in data/, a kvtfio.dat of an earlier run) or of another test.

#include <gtest/gtest.h>

#include <memory>

#include "support/temp_dir.h"

namespace {

class FolderPerTest : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override { dir_ = std::make_unique<TempDir>(); }
  void OnTestEnd(const testing::TestInfo&) override { dir_.reset(); }

 private:
  std::unique_ptr<TempDir> dir_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new FolderPerTest);
  return RUN_ALL_TESTS();
}
