#include "model/results_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "model/results_file_format.h"

namespace {

constexpr size_t kTempSuffixLength = 6;  // mkostemp's XXXXXX

std::string tempPrefix(const char* name) {
  return std::string(name) + ".";
}

// Under the lock no other write is under way, so a temp file found here is
// what a write killed part-way left behind.
void removeStrayTemps(int dir) {
  const std::string prefix = tempPrefix(kResultsFileName);
  int listed = ::dup(dir);
  if (listed < 0) return;
  DIR* d = fdopendir(listed);
  if (!d) {
    ::close(listed);
    return;
  }
  while (dirent* e = readdir(d)) {
    std::string_view name = e->d_name;
    if (name.size() == prefix.size() + kTempSuffixLength && name.starts_with(prefix))
      unlinkat(dir, e->d_name, 0);
  }
  closedir(d);
}

}  // namespace

std::optional<LockedResultsFolder> LockedResultsFolder::lock(const std::string& folder) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.ok()) return std::nullopt;
  while (flock(dir.get(), LOCK_EX) != 0)
    if (errno != EINTR) return std::nullopt;
  removeStrayTemps(dir.get());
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

bool replaceResultsFile(const LockedResultsFolder& folder, const char* name,
                        std::span<const uint8_t> bytes, mode_t mode) {
  std::string temp = folder.path() + "/" + tempPrefix(name) + "XXXXXX";
  return replaceFile(folder.dir(), name, bytes, mode, std::move(temp));
}
