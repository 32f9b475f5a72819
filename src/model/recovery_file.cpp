#include "model/recovery_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <tuple>

#include "model/questionnaire.h"
#include "model/results_file.h"
#include "model/scoring.h"
#include "model/test_record.h"
#include "platform/files/held_file.h"

namespace {

// Far more than one record can take, so a huge file is not read whole.
constexpr size_t kReadLimit = 4096;
// kvtfio.dat.unsaved.1 .. kvtfio.dat.unsaved.9999: the set-aside names,
// which add a date, never look like one.
constexpr unsigned kMostFiles = 9999;
constexpr size_t kSavedAsBytes = 2;

// This program's recovery file while it has one, held by fd.
struct OwnFile {
  std::string name;
  Fd fd = Fd();
};
OwnFile own;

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

// One record exactly, a name, its NUL and the fixed bytes, perhaps the
// number of a save under way; nothing else.
RecoveryRead parse(RecoveryFile& file) {
  const std::vector<uint8_t>& bytes = file.bytes;
  auto nul = std::find(bytes.begin(), bytes.end(), 0);
  if (nul == bytes.end()) return RecoveryRead::Damaged;
  const size_t after = static_cast<size_t>(bytes.end() - nul) - 1;
  if (after == kRecordFixedBytes + kSavedAsBytes) {
    file.savedAs = bytes[bytes.size() - 2] | bytes[bytes.size() - 1] << 8;
    if (file.savedAs == 0) return RecoveryRead::Damaged;
  } else if (after != kRecordFixedBytes) {
    return RecoveryRead::Damaged;
  }
  file.record = recordAt(bytes, 0);
  return soundRecord(file.record) ? RecoveryRead::Found : RecoveryRead::Damaged;
}

bool syncFolder(int dir) {
  if (dir != AT_FDCWD) return fsync(dir) == 0;
  Fd here(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return here.ok() && fsync(here.get()) == 0;
}

bool ownFileInPlace() {
  return own.fd.ok() && stillNamed(AT_FDCWD, own.name.c_str(), own.fd.get());
}

// This program's recovery file holds bytes: its file replaced, or, while it
// has none in place, a new one under a name no file has.
bool writeOwnFile(std::span<const uint8_t> bytes) {
  std::string temp;
  Fd held = writeHeldTemp(AT_FDCWD, kRecoveryFileName, bytes, newFileMode(), temp);
  if (!held.ok()) return false;
  bool named = false;
  if (ownFileInPlace()) {
    named = renameat(AT_FDCWD, temp.c_str(), AT_FDCWD, own.name.c_str()) == 0;
  } else {
    for (unsigned n = 1; n <= kMostFiles && !named; ++n) {
      std::string name = std::string(kRecoveryFileName) + "." + std::to_string(n);
      named = renameNoReplace(AT_FDCWD, temp.c_str(), name.c_str());
      if (named) own.name = name;
      if (!named && errno != EEXIST) break;
    }
  }
  if (!named) {
    unlinkat(AT_FDCWD, temp.c_str(), 0);
    return false;
  }
  own.fd = std::move(held);  // the earlier file's lock goes with it
  // A folder that cannot be synced still has the file; only a power cut
  // could take it back.
  syncFolder(AT_FDCWD);
  return true;
}

}  // namespace

bool keepUnsavedResult() {
  CurrentTest.status = ResultStatus::Unsaved;
  std::vector<uint8_t> bytes;
  appendRecord(bytes, currentResultRecord());
  return writeOwnFile(bytes);
}

void settleUnsavedResult() {
  CurrentTest.status = ResultStatus::None;
  if (ownFileInPlace() && unlinkat(AT_FDCWD, own.name.c_str(), 0) == 0) syncFolder(AT_FDCWD);
  own = OwnFile{};
}

void markUnsavedResultSaving(unsigned number) {
  // Only the file this program has in place; it is never made here.
  if (CurrentTest.status != ResultStatus::Unsaved || !ownFileInPlace()) return;
  std::vector<uint8_t> bytes;
  appendRecord(bytes, currentResultRecord());
  appendRecordCount(bytes, number);
  // A save goes on without it: only a kill in the moment after the save
  // could then offer the record again.
  writeOwnFile(bytes);
}

const std::string& ownRecoveryFileName() {
  return own.name;
}

bool isRecoveryFileName(std::string_view entry) {
  const std::string_view base = kRecoveryFileName;
  if (entry == base) return true;
  if (!entry.starts_with(base) || entry.size() < base.size() + 2 || entry[base.size()] != '.')
    return false;
  std::string_view number = entry.substr(base.size() + 1);
  return number.size() <= std::to_string(kMostFiles).size() && number[0] != '0' &&
         number.find_first_not_of("0123456789") == std::string_view::npos;
}

std::vector<std::string> recoveryFileNames(int dir) {
  std::vector<std::tuple<long long, std::string>> found;
  for (std::string& entry : entryNames(dir)) {
    if (!isRecoveryFileName(entry)) continue;
    struct stat st;
    long long when = fstatat(dir, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
                         ? st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec
                         : 0;
    found.emplace_back(when, std::move(entry));
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (auto& [when, name] : found) names.push_back(std::move(name));
  return names;
}

RecoveryRead claimRecoveryFile(const std::string& name, RecoveryFile& file, int dir) {
  file = RecoveryFile{};
  file.name = name;
  switch (holdFile(dir, name.c_str(), file.fd)) {
    case Hold::Missing:
      return RecoveryRead::None;
    case Hold::Failed:
      // Another user's, in a folder they share: whether its program runs
      // cannot be told, so it is left to them.
      if (errno == EACCES) {
        file.busy = true;
        return RecoveryRead::None;
      }
      return RecoveryRead::Damaged;
    case Hold::NotRegular:
      return RecoveryRead::Damaged;
    case Hold::Busy:
      file.busy = true;
      break;
    case Hold::Taken:
      break;
  }
  if (!readWhole(file.fd.get(), file.bytes, kReadLimit + 1) || file.bytes.size() > kReadLimit)
    return RecoveryRead::Damaged;
  return parse(file);
}

bool alreadySaved(const RecoveryFile& file) {
  if (file.savedAs == 0) return false;
  const ResultsFilePlace place = resultsFilePlace(kResultsFileName);
  Fd results = openRegularFile(AT_FDCWD, (place.folder + "/" + place.name).c_str());
  std::vector<uint8_t> bytes;
  if (!results.ok() || !readWhole(results.get(), bytes)) return false;
  auto layout = checkResultsFile(bytes);
  if (!layout) return false;
  auto holds = [&](unsigned index) {
    return recordAt(bytes, layout->nameOffsets[index]) == file.record;
  };
  if (file.savedAs <= layout->count && holds(file.savedAs - 1)) return true;
  // An erase or a repair since has moved the records: the same record
  // anywhere in the file is the one saved.
  for (unsigned index = 0; index < layout->count; ++index)
    if (holds(index)) return true;
  return false;
}

void restoreRecoveredResult(RecoveryFile&& file) {
  const ResultRecord& record = file.record;
  resetCurrentTest();
  CurrentTest.personName = std::string(record.name);
  CurrentTest.sex = record.sex;
  CurrentTest.testDate = Date{record.year, record.day, record.month};
  CurrentTest.scores = record.scores;
  findScoreExtremes();
  CurrentTest.status = ResultStatus::Unsaved;
  own.name = std::move(file.name);
  own.fd = std::move(file.fd);
}

bool removeRecoveryFile(RecoveryFile& file, int dir) {
  if (file.busy || !file.fd.ok() || !stillNamed(dir, file.name.c_str(), file.fd.get()) ||
      unlinkat(dir, file.name.c_str(), 0) != 0)
    return false;
  syncFolder(dir);
  return true;
}

std::string setRecoveryFileAside(const std::string& name) {
  struct stat st;
  time_t when = lstat(name.c_str(), &st) == 0 ? st.st_mtime : time(nullptr);
  tm local;
  localtime_r(&when, &local);
  char stamp[32];
  strftime(stamp, sizeof stamp, "%Y%m%d-%H%M", &local);
  const std::string base = name + "." + stamp;
  // Never over a file already set aside.
  for (int n = 0; n < 100; ++n) {
    std::string aside = n == 0 ? base : base + "-" + std::to_string(n);
    if (renameNoReplace(AT_FDCWD, name.c_str(), aside.c_str())) return aside;
    if (errno != EEXIST) break;
  }
  return {};
}
