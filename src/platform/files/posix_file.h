#pragma once
// Whole-file reads and writes over file descriptors, with the care every
// caller needs: short reads and writes resumed, EINTR retried, only regular
// files read, and a file replaced through a synced temporary file.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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

// The same into buffer, kept from one read to the next: it only grows, and
// what it held is overwritten, not zeroed first, so reading a file again
// costs the read alone. The file is the span returned, at buffer's start.
std::optional<std::span<const uint8_t>> readWholeInto(
    int fd, std::vector<uint8_t>& buffer, size_t limit = std::numeric_limits<size_t>::max());

// All of data, retrying short writes; false on an error such as a full disk.
bool writeWhole(int fd, std::span<const uint8_t> data);

// The permission bits a new file gets under the process's umask.
mode_t newFileMode(mode_t requested = 0666);

// How far a replaceFile got.
enum class Replaced {
  No,        // name is untouched
  Yes,       // the new file is in place and the folder synced
  Unsynced,  // the new file is in place, but syncing the folder failed
};

// Replaces name in dir by a file holding data: written to a temporary file in
// the same folder, synced, given mode and renamed over name, then the folder
// synced. Once the rename has happened the new file is in place, whatever the
// folder's sync says, so a caller must not write it again. On No no
// temporary file is left.
Replaced replaceFile(int dir, const char* name, std::span<const uint8_t> data, mode_t mode);

// Renames from to to, both in dir, only while nothing has the name to:
// false with errno EEXIST when something does. On a file system whose rename
// cannot refuse by itself, the name is looked up first.
bool renameNoReplace(int dir, const char* from, const char* to);

// Makes name in dir, which must not exist yet (errno EEXIST when it does), a
// file holding data: written and synced with no name where the file system
// has such files (so that even a kill leaves nothing), elsewhere the same
// way as replaceFile, then given name through renameNoReplace; a reader
// never finds it part-way. On false no temporary file is left.
bool createFile(int dir, const char* name, std::span<const uint8_t> data, mode_t mode);

// A new, empty temporary file for name in dir, of the shape replaceFile
// makes, open for writing; its name in tempName.
Fd createReplaceTemp(int dir, std::string_view name, std::string& tempName);

// The names in dir (AT_FDCWD for the current folder), without "." and "..".
std::vector<std::string> entryNames(int dir);

// True for entry, a name in a folder, when it is a temporary file that
// replaceFile makes for name there. The name is checked whole: a hidden name
// with a fixed prefix and suffix around the random part, which no file of the
// user's has by accident.
bool isReplaceTemp(std::string_view entry, std::string_view name);

// Removes the temporary files of replacements of name that a process killed
// part-way left in dir. Only while no other replacement of name is under way.
void removeReplaceTemps(int dir, std::string_view name);
