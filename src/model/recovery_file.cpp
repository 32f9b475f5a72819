#include "model/recovery_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "model/questionnaire.h"
#include "model/results_file.h"
#include "model/scoring.h"
#include "model/test_record.h"
#include "platform/files/posix_file.h"

namespace {

// Far more than one record can take, so a huge file is not read whole.
constexpr size_t kReadLimit = 4096;

bool soundRecord(const ResultRecord& r) {
  if (r.name.empty() || r.name.size() > kPersonNameLength) return false;
  for (char c : r.name)
    if (static_cast<uint8_t>(c) < 0x20) return false;
  if (r.sex > 2 || r.day < 1 || r.day > 31 || r.month < 1 || r.month > 12 || r.year > 99)
    return false;
  for (uint8_t s : r.scores)
    if (s > kKeyPairsPerScale) return false;  // more than a scale can reach
  return true;
}

}  // namespace

void keepUnsavedResult() {
  CurrentTest.status = ResultStatus::Unsaved;
  std::vector<uint8_t> bytes;
  appendRecord(bytes, currentResultRecord());
  // Under the folder's lock, which clears what a write killed part-way left.
  if (auto folder = LockedResultsFolder::lock("."))
    replaceFile(folder->dir(), kRecoveryFileName, bytes, newFileMode());
}

void settleUnsavedResult() {
  CurrentTest.status = ResultStatus::None;
  removeRecoveryFile();
}

RecoveryRead readRecoveryFile(std::vector<uint8_t>& bytes, ResultRecord& record, int dir) {
  Fd fd = openRegularFile(dir, kRecoveryFileName);
  if (!fd.ok()) return errno == ENOENT ? RecoveryRead::None : RecoveryRead::Damaged;
  if (!readWhole(fd.get(), bytes, kReadLimit + 1) || bytes.size() > kReadLimit)
    return RecoveryRead::Damaged;
  // One record exactly: a name, its NUL and the fixed bytes, nothing after.
  if (bytes.size() < kRecordFixedBytes + 2) return RecoveryRead::Damaged;
  const size_t nameEnd = bytes.size() - kRecordFixedBytes - 1;
  for (size_t i = 0; i < nameEnd; ++i)
    if (bytes[i] == 0) return RecoveryRead::Damaged;
  if (bytes[nameEnd] != 0) return RecoveryRead::Damaged;
  record = recordAt(bytes, 0);
  return soundRecord(record) ? RecoveryRead::Found : RecoveryRead::Damaged;
}

void restoreRecoveredResult(const ResultRecord& record) {
  resetCurrentTest();
  CurrentTest.personName = std::string(record.name);
  CurrentTest.sex = record.sex;
  CurrentTest.testDate = Date{record.year, record.day, record.month};
  CurrentTest.scores = record.scores;
  findScoreExtremes();
  CurrentTest.status = ResultStatus::Unsaved;
}

bool removeRecoveryFile(int dir) {
  if (::unlinkat(dir, kRecoveryFileName, 0) != 0) return false;
  if (dir == AT_FDCWD) {
    Fd here(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (here.ok()) fsync(here.get());
  } else {
    fsync(dir);
  }
  return true;
}

std::string setRecoveryFileAside() {
  struct stat st;
  time_t when = lstat(kRecoveryFileName, &st) == 0 ? st.st_mtime : time(nullptr);
  tm local;
  localtime_r(&when, &local);
  char stamp[32];
  strftime(stamp, sizeof stamp, "%Y%m%d-%H%M", &local);
  const std::string base = std::string(kRecoveryFileName) + "." + stamp;
  // Never over a file already set aside.
  for (int n = 0; n < 100; ++n) {
    std::string aside = n == 0 ? base : base + "-" + std::to_string(n);
    if (renameNoReplace(AT_FDCWD, kRecoveryFileName, aside.c_str())) return aside;
    if (errno != EEXIST) break;
  }
  return {};
}
