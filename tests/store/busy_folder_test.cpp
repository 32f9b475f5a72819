// Another program holds the folder's lock: the save waits a few seconds
// under a notice, then goes through if the lock came free or fails as any
// failed save does, the result kept; keys typed during the wait do not
// reach what comes after it.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "model/append_result_record.h"
#include "model/results_file_format.h"
#include "model/test_record.h"
#include "platform/keyboard/keys.h"
#include "store/save_results_dialog.h"
#include "store/unsaved_result.h"
#include "support/pc_test.h"
#include "support/temp_dir.h"

namespace {

using namespace keys;

// The folder's lock as another program would hold it: its own open of the
// folder, locked.
class HeldLock {
 public:
  HeldLock() : fd_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    EXPECT_EQ(flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  ~HeldLock() { ::close(fd_); }
  void release() { flock(fd_, LOCK_UN); }

 private:
  int fd_;
};

class BusyFolderTest : public PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    setUnsavedResult();
  }
};

TEST_F(BusyFolderTest, ALockHeldPastTheWaitFailsTheSaveAndKeepsTheResult) {
  HeldLock other;
  // Да, then keys typed while the notice stands.
  host.press({Enter, character('x'), Esc, Enter});
  runToWait(saveResultsDialog);
  EXPECT_TRUE(host.done()) << "the keys typed during the wait are dropped";
  // The cause in the box, not a write error.
  EXPECT_EQ(text(13, 7, 69), "Файл kvtfio.dat занят другой программой, результат не записан !");
  EXPECT_EQ(CurrentTest.status, ResultStatus::Unsaved);
  EXPECT_FALSE(std::filesystem::exists(kResultsFileName));
}

TEST_F(BusyFolderTest, TheNoticeStandsDuringTheWait) {
  HeldLock other;
  std::string shown;
  restart({Enter});
  bool waited = false;
  // The notice is on the screen when the wait is reported to the host.
  host.then([&] {
    waited = true;
    shown = text(13, 17, 59);
  });
  runToWait(saveResultsDialog);
  EXPECT_TRUE(waited);
  EXPECT_EQ(shown, "Файл kvtfio.dat занят другой программой ...");
}

TEST_F(BusyFolderTest, ALockThatComesFreeDuringTheWaitLetsTheSaveThrough) {
  HeldLock other;
  int waits = 0;
  EXPECT_TRUE(appendResultRecord([&] {
    ++waits;
    other.release();
  }));
  EXPECT_EQ(waits, 1);
  std::string file = readFile(kResultsFileName);
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(checkResultsFile(std::vector<uint8_t>(file.begin(), file.end()))->count, 1u);
}

}  // namespace
