#include "model/results_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "model/results_file_format.h"
#include "platform/delay.h"

namespace {

constexpr unsigned kLockPollMs = 50;

// True once the lock is taken; false when another holder keeps it.
bool tryLock(int dir) {
  while (flock(dir, LOCK_EX | LOCK_NB) != 0)
    if (errno != EINTR) return false;
  return true;
}

}  // namespace

std::optional<LockedResultsFolder> LockedResultsFolder::lock(const std::string& folder,
                                                             const std::function<void()>& waiting,
                                                             LockWait wait) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.ok()) return std::nullopt;
  if (!tryLock(dir.get())) {
    if (errno != EWOULDBLOCK) return std::nullopt;
    if (waiting) waiting();
    // A blocking wait is queued by the kernel, so saves that follow each
    // other closely cannot keep taking the lock before it.
    if (wait == LockWait::AsLongAsItTakes) {
      while (flock(dir.get(), LOCK_EX) != 0)
        if (errno != EINTR) return std::nullopt;
    }
    bool taken = wait == LockWait::AsLongAsItTakes;
    for (unsigned waited = 0; !taken && waited < kLockWaitMs; waited += kLockPollMs) {
      delay(kLockPollMs);
      taken = tryLock(dir.get());
      if (!taken && errno != EWOULDBLOCK) return std::nullopt;
    }
    if (!taken) return std::nullopt;
  }
  // Under the lock no other write is under way, so a temp file found here is
  // what a write killed part-way left behind.
  removeReplaceTemps(dir.get(), kResultsFileName);
  removeReplaceTemps(dir.get(), kRecoveryFileName);
  return LockedResultsFolder(std::move(dir), folder);
}

ResultsFileRead readResultsFile(const LockedResultsFolder& folder, const char* name,
                                std::vector<uint8_t>& bytes, mode_t& mode) {
  mode = newFileMode();
  Fd current = openRegularFile(folder.dir(), name);
  if (!current.ok()) return errno == ENOENT ? ResultsFileRead::Missing : ResultsFileRead::Failed;
  struct stat st;
  if (fstat(current.get(), &st) != 0 || static_cast<uintmax_t>(st.st_size) > kMaxResultsFileSize ||
      !readWhole(current.get(), bytes))
    return ResultsFileRead::Failed;
  mode = st.st_mode & 07777;
  return ResultsFileRead::Read;
}

Replaced replaceResultsFile(const LockedResultsFolder& folder, const char* name,
                            std::span<const uint8_t> bytes, mode_t mode) {
  return replaceFile(folder.dir(), name, bytes, mode);
}
