#include "store/append_result_record.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "store/posix_file.h"
#include "store/results_file_format.h"

namespace {

constexpr std::string_view kTempPrefix = "kvtfio.dat.";
constexpr size_t kTempSuffixLength = 6;  // mkostemp's XXXXXX

// Under the lock no other save is under way, so a temp file found here is
// what a save killed part-way left behind.
void removeStrayTemps(int dir) {
  int listed = ::dup(dir);
  if (listed < 0) return;
  DIR* d = fdopendir(listed);
  if (!d) {
    ::close(listed);
    return;
  }
  while (dirent* e = readdir(d)) {
    std::string_view name = e->d_name;
    if (name.size() == kTempPrefix.size() + kTempSuffixLength && name.starts_with(kTempPrefix))
      unlinkat(dir, e->d_name, 0);
  }
  closedir(d);
}

mode_t newFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The whole new file: the old one with the record in place of its count, or
// a header and the record; then the new count.
bool buildNewFile(const std::vector<uint8_t>* old, std::vector<uint8_t>& out) {
  unsigned count = 1;
  if (old) {
    auto layout = checkResultsFile(*old);
    if (!layout || layout->count >= kMaxRecordCount) return false;
    count = layout->count + 1;
    out.assign(old->begin(), old->end() - kResultsCountSize);
  } else {
    out = resultsFileHeader();
  }
  std::vector<uint8_t> record = currentResultRecord();
  out.insert(out.end(), record.begin(), record.end());
  out.push_back(static_cast<uint8_t>(count & 0xFF));
  out.push_back(static_cast<uint8_t>(count >> 8));
  return true;
}

}  // namespace

bool appendResultRecord() {
  // The folder is the lock: the file itself is replaced by each save.
  Fd dir(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.ok()) return false;
  while (flock(dir.get(), LOCK_EX) != 0)
    if (errno != EINTR) return false;
  removeStrayTemps(dir.get());

  std::vector<uint8_t> old;
  bool exists = false;
  mode_t mode = newFileMode();
  {
    Fd current(::openat(dir.get(), kResultsFileName, O_RDONLY | O_CLOEXEC));
    if (current.ok()) {
      struct stat st;
      if (fstat(current.get(), &st) != 0) return false;
      mode = st.st_mode & 07777;
      if (!readWhole(current.get(), old)) return false;
      exists = true;
    } else if (errno != ENOENT) {
      return false;
    }
  }

  std::vector<uint8_t> file;
  if (!buildNewFile(exists ? &old : nullptr, file)) return false;

  char temp[] = "kvtfio.dat.XXXXXX";
  Fd out(mkostemp(temp, O_CLOEXEC));
  if (!out.ok()) return false;
  bool written = fchmod(out.get(), mode) == 0 && writeWhole(out.get(), file) &&
                 fsync(out.get()) == 0 && out.close() &&
                 renameat(dir.get(), temp, dir.get(), kResultsFileName) == 0;
  if (!written) {
    unlinkat(dir.get(), temp, 0);
    return false;
  }
  // The rename is durable once the folder is synced.
  return fsync(dir.get()) == 0;
}
