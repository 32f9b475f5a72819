/*
 * Reads and writes whole files through a descriptor, carrying on after interrupted or partial
 * transfers, and closes the descriptor with its owner.
 */
#include "store/posix_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

Fd::~Fd() {
  if (fd_ >= 0) ::close(fd_);
}

bool Fd::close() {
  int fd = fd_;
  // Cleared before the call, so the destructor does not close the same number again, even after a
  // failure.
  fd_ = -1;
  return ::close(fd) == 0;
}

bool readWhole(int fd, std::vector<uint8_t>& out) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  out.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < out.size()) {
    ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // Zero here means the file ended before the size fstat gave.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool writeWhole(int fd, const std::vector<uint8_t>& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}
