#include "model/results_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "model/results_file_format.h"
#include "platform/files/held_file.h"

namespace {

// flock retried through signals; false with errno EWOULDBLOCK when LOCK_NB
// finds another holder.
bool lockFolder(int dir, int operation) {
  while (flock(dir, operation) != 0)
    if (errno != EINTR) return false;
  return true;
}

// What the results file is now: a save by whoever holds the lock replaces
// it, so a change shows that the holder is getting on, not hung.
struct FileState {
  ino_t inode = 0;
  long long modified = 0;
  bool operator==(const FileState&) const = default;
};

FileState stateOf(int dir) {
  struct stat st;
  if (fstatat(dir, kResultsFileName, &st, 0) != 0) return {};
  return {st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

// Waits for the lock, blocked in flock on a descriptor of its own for the
// same open folder: once that returns, the lock belongs to dir too; if the
// wait is given up, the lock goes with the last of the two descriptors. Gives
// up after ms in which the holder has made no change to the results file, so
// a hung holder fails the save while other programs' saves in quick
// succession only make it wait its turn.
bool waitForLock(int dir, unsigned ms) {
  struct Wait {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool taken = false;
  };
  int waiter = fcntl(dir, F_DUPFD_CLOEXEC, 0);
  if (waiter < 0) return false;
  auto wait = std::make_shared<Wait>();
  std::thread([waiter, wait] {
    bool taken = lockFolder(waiter, LOCK_EX);
    ::close(waiter);
    std::lock_guard lock(wait->mutex);
    wait->done = true;
    wait->taken = taken;
    wait->ended.notify_all();
  }).detach();
  constexpr unsigned kLookEveryMs = 100;
  FileState seen = stateOf(dir);
  std::unique_lock lock(wait->mutex);
  for (unsigned idle = 0; idle < ms; idle += kLookEveryMs) {
    if (wait->ended.wait_for(lock, std::chrono::milliseconds(kLookEveryMs),
                             [&] { return wait->done; }))
      return wait->taken;
    if (FileState now = stateOf(dir); now != seen) {
      seen = now;
      idle = 0;
    }
  }
  return wait->taken;
}

}  // namespace

std::optional<LockedResultsFolder> LockedResultsFolder::lock(const std::string& folder,
                                                             const std::function<void()>& waiting,
                                                             LockWait wait) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.ok()) return std::nullopt;
  if (!lockFolder(dir.get(), LOCK_EX | LOCK_NB)) {
    if (errno != EWOULDBLOCK) return std::nullopt;
    if (waiting) waiting();
    bool taken = wait == LockWait::AsLongAsItTakes ? lockFolder(dir.get(), LOCK_EX)
                                                   : waitForLock(dir.get(), kLockWaitMs);
    if (!taken) {
      errno = EWOULDBLOCK;  // so a caller can say the folder was busy
      return std::nullopt;
    }
  }
  // Under the lock no other write is under way, so a temp file found here is
  // what a write killed part-way left behind. Recovery files are written
  // without the lock, each temp file held by its writer until it is in place.
  removeReplaceTemps(dir.get(), kResultsFileName);
  removeUnheldTemps(dir.get(), kRecoveryFileName);
  return LockedResultsFolder(std::move(dir), folder);
}

ResultsFilePlace resultsFilePlace(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path real = path;
  // A link that points nowhere yet is followed too: the first save makes the
  // file it names.
  for (int hops = 0; hops < 40 && fs::is_symlink(real, error); ++hops) {
    fs::path target = fs::read_symlink(real, error);
    if (error) break;
    real = target.is_absolute() ? target : real.parent_path() / target;
  }
  return {real.has_parent_path() ? real.parent_path().string() : ".", real.filename().string()};
}

ResultsFileRead readResultsFile(const LockedResultsFolder& folder, const char* name,
                                std::vector<uint8_t>& bytes, mode_t& mode) {
  mode = newFileMode();
  Fd current = openRegularFile(folder.dir(), name);
  if (!current.ok()) return errno == ENOENT ? ResultsFileRead::Missing : ResultsFileRead::Failed;
  struct stat st;
  if (fstat(current.get(), &st) != 0) return ResultsFileRead::Failed;
  if (static_cast<uintmax_t>(st.st_size) > kMaxResultsFileSize) {
    errno = EFBIG;  // so a caller can say why, not whatever errno last held
    return ResultsFileRead::Failed;
  }
  if (!readWhole(current.get(), bytes)) return ResultsFileRead::Failed;
  mode = st.st_mode & 07777;
  return ResultsFileRead::Read;
}

Replaced replaceResultsFile(const LockedResultsFolder& folder, const char* name,
                            std::span<const uint8_t> bytes, mode_t mode) {
  return replaceFile(folder.dir(), name, bytes, mode);
}
