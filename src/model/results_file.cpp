#include "model/results_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "model/results_file_format.h"

std::optional<LockedResultsFolder> LockedResultsFolder::lock(const std::string& folder) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.ok()) return std::nullopt;
  while (flock(dir.get(), LOCK_EX) != 0)
    if (errno != EINTR) return std::nullopt;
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
  if (fstat(current.get(), &st) != 0 || !readWhole(current.get(), bytes))
    return ResultsFileRead::Failed;
  mode = st.st_mode & 07777;
  return ResultsFileRead::Read;
}

Replaced replaceResultsFile(const LockedResultsFolder& folder, const char* name,
                            std::span<const uint8_t> bytes, mode_t mode) {
  return replaceFile(folder.dir(), name, bytes, mode);
}
