// Something other than a regular file where a data file should be: a FIFO,
// a folder, a device, or a sparse file far larger than the format holds.
// Each is refused without blocking and without sizing a buffer from it, and
// answered as a damaged or missing file; the result in hand is kept.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "model/results_file_format.h"
#include "model/test_record.h"
#include "platform/keyboard/keys.h"
#include "platform/screen/screen.h"
#include "results/interpretation_text.h"
#include "results/interpretation_viewer.h"
#include "store/save_results_dialog.h"
#include "store/saved_results_list.h"
#include "store/unsaved_result.h"
#include "support/pc_test.h"

namespace {

namespace fs = std::filesystem;
using namespace keys;

enum class Kind { Fifo, Folder, Device, Sparse64G };

struct KindCase {
  const char* name;
  Kind kind;
  const char* saveCause;  // said under a failed save's message
};

const KindCase kKinds[] = {
    {"a FIFO", Kind::Fifo, "на его месте канал (FIFO)"},
    {"a folder", Kind::Folder, "на его месте папка"},
    {"a device without end", Kind::Device, "на его месте устройство"},
    {"a sparse file of 64 GB", Kind::Sparse64G, "файл слишком велик"},
};

// Puts kind at name; false when this file system cannot hold it.
bool make(Kind kind, const char* name) {
  switch (kind) {
    case Kind::Fifo:
      return mkfifo(name, 0600) == 0;
    case Kind::Folder:
      return mkdir(name, 0700) == 0;
    case Kind::Device:
      return symlink("/dev/zero", name) == 0;
    case Kind::Sparse64G: {
      int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0600);
      bool made = fd >= 0 && ftruncate(fd, off_t{64} << 30) == 0;
      if (fd >= 0) ::close(fd);
      return made;
    }
  }
  return false;
}

class SpecialFilesTest : public PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    // A regression that blocks on one of them ends the test run here
    // instead of hanging it.
    alarm(60);
    setUnsavedResult();
  }
  void TearDown() override {
    alarm(0);
    releaseInterpretation();
    PcTest::TearDown();
  }
  // Makes kind at name, or says why the case is skipped.
  bool place(Kind kind, const char* name) {
    fs::remove_all(name);
    if (make(kind, name)) return true;
    std::printf("  skipped: cannot make %s here\n", name);
    return false;
  }
};

TEST_F(SpecialFilesTest, AsTheResultsFileForReadingAndSaving) {
  for (const KindCase& k : kKinds) {
    SCOPED_TRACE(k.name);
    if (!place(k.kind, kResultsFileName)) continue;

    // Чтение: the damaged-file box; the unsaved result goes only after the
    // guard, so it is kept by its Esc.
    CurrentTest.status = ResultStatus::None;
    restart({});
    runToWait(loadSavedResult);
    EXPECT_EQ(text(13, 25, 51), "Файл kvtfio.dat повреждён !");

    // Запись, Да: the failed-save box, the result still unsaved.
    CurrentTest.status = ResultStatus::Unsaved;
    restart({Enter});
    runToWait(saveResultsDialog);
    EXPECT_EQ(text(13, 22, 54), "Ошибка записи в файл kvtfio.dat !");
    EXPECT_NE(text(14).find(k.saveCause), std::string::npos) << text(14);
    EXPECT_EQ(CurrentTest.status, ResultStatus::Unsaved);
  }
}

TEST_F(SpecialFilesTest, AsTheInterpretationFileForTheViewer) {
  for (const KindCase& k : kKinds) {
    SCOPED_TRACE(k.name);
    if (!place(k.kind, kInterpretationFileName)) continue;
    restart({Esc});
    viewInterpretation();
    releaseInterpretation();
    if (k.kind != Kind::Sparse64G) {
      // Never waited on: the notice says it is no file to read, and a key
      // goes back.
      EXPECT_EQ(host.waits(), 1);
      std::string said;
      for (int row = 13; row <= 15; ++row) said += text(row);
      EXPECT_NE(said.find("kvttolk.dat не читается: это не обычный файл"), std::string::npos)
          << said;
    }
    EXPECT_EQ(CurrentTest.status, ResultStatus::Unsaved);
  }
}

}  // namespace
