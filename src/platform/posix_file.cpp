/*
 * Gives descriptors an owner that closes them, and builds whole-file reading, writing and
 * replacement on top. replaceFile ties the steps together: it fills a temporary file through
 * writeWhole, syncs and closes it, renames it over the target and syncs the folder.
 */
#include "platform/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

Fd::~Fd() {
  if (fd_ >= 0) ::close(fd_);
}

Fd& Fd::operator=(Fd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

bool Fd::close() {
  return ::close(release()) == 0;
}

Fd openRegularFile(int dir, const char* path) {
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  Fd fd(::openat(dir, path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd.ok()) return fd;
  struct stat st;
  if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return Fd();
  }
  int flags = fcntl(fd.get(), F_GETFL);
  if (flags >= 0) fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

// Stops at limit and still succeeds: a 10-byte file with limit 4 gives 4 bytes. Data appended
// after fstat is not read.
bool readWhole(int fd, std::vector<uint8_t>& out, size_t limit) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return false;
  out.resize(std::min(static_cast<size_t>(st.st_size), limit));
  size_t done = 0;
  while (done < out.size()) {
    ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;  // the file shrank since fstat
    done += static_cast<size_t>(n);
  }
  out.resize(done);
  return true;
}

bool writeWhole(int fd, std::span<const uint8_t> data) {
  size_t done = 0;
  while (done < data.size()) {
    // A short write is resumed: if 6 of 10 bytes are taken, the next call offers the last 4.
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

mode_t newFileMode(mode_t requested) {
  // The mask can only be read by setting it, so it is put back at once; 0666 under mask 022 gives
  // 0644.
  mode_t mask = umask(0);
  umask(mask);
  return requested & ~mask;
}

bool replaceFile(int dir, const char* name, std::span<const uint8_t> data, mode_t mode,
                 std::string tempName) {
  // mkostemp writes the chosen name into tempName, which must end in XXXXXX.
  Fd out(mkostemp(tempName.data(), O_CLOEXEC));
  if (!out.ok()) return false;
  // The data is synced before the rename, so that after a crash name does not refer to contents
  // that never reached the disk.
  bool written = fchmod(out.get(), mode) == 0 && writeWhole(out.get(), data) &&
                 fsync(out.get()) == 0 && out.close() &&
                 renameat(AT_FDCWD, tempName.c_str(), dir, name) == 0;
  if (!written) {
    unlink(tempName.c_str());
    return false;
  }
  // The rename is durable once the folder is synced.
  return fsync(dir) == 0;
}
