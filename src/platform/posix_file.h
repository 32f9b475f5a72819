#pragma once
// Whole-file reads and writes over file descriptors, with the care every
// caller needs: short reads and writes resumed, EINTR retried, only regular
// files read, and a file replaced through a synced temporary file.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd();
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes now, reporting a failure that close sees (a delayed write error).
  bool close();

 private:
  int fd_;
};

// Opens a regular file for reading (relative to dir, AT_FDCWD for the current
// folder) without ever blocking on it: a FIFO, a device or a folder is
// refused with errno EINVAL, as is a missing file with ENOENT.
Fd openRegularFile(int dir, const char* path);

// The whole of an open regular file, or its first limit bytes; false on a
// read error or a file that is not regular.
bool readWhole(int fd, std::vector<uint8_t>& out,
               size_t limit = std::numeric_limits<size_t>::max());

// All of data, retrying short writes; false on an error such as a full disk.
bool writeWhole(int fd, std::span<const uint8_t> data);

// The permission bits a new file gets under the process's umask.
mode_t newFileMode(mode_t requested = 0666);

// Replaces name in dir by a file holding data: written to a temporary file in
// the same folder, synced, given mode and renamed over name, then the folder
// synced. tempName is the temporary file's mkostemp template (a path ending
// in XXXXXX that lies in dir). On failure name is untouched and no temporary file is left.
bool replaceFile(int dir, const char* name, std::span<const uint8_t> data, mode_t mode,
                 std::string tempName);
