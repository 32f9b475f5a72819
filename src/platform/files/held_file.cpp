#include "platform/files/held_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool lockFile(int fd, int operation) {
  while (flock(fd, operation) != 0)
    if (errno != EINTR) return false;
  return true;
}

void unlinkKeepingErrno(int dir, const std::string& name) {
  int err = errno;
  unlinkat(dir, name.c_str(), 0);
  errno = err;
}

}  // namespace

bool stillNamed(int dir, const char* name, int fd) {
  struct stat named, open;
  return fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

Hold holdFile(int dir, const char* name, Fd& fd) {
  // A holder replaces its file by renaming a new one over it, so the file
  // locked may have lost the name meanwhile: then the name is tried again.
  for (int attempt = 0; attempt < 100; ++attempt) {
    fd = Fd(::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.ok()) {
      if (errno == ENOENT) return Hold::Missing;
      if (errno == ELOOP) return Hold::NotRegular;
      return Hold::Failed;
    }
    struct stat st;
    if (fstat(fd.get(), &st) != 0) return Hold::Failed;
    if (!S_ISREG(st.st_mode)) {
      fd = Fd();
      return Hold::NotRegular;
    }
    int flags = fcntl(fd.get(), F_GETFL);
    if (flags >= 0) fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    if (!lockFile(fd.get(), LOCK_EX | LOCK_NB)) {
      if (errno == EWOULDBLOCK) return Hold::Busy;
      fd = Fd();
      return Hold::Failed;
    }
    if (stillNamed(dir, name, fd.get())) return Hold::Taken;
  }
  return Hold::Busy;
}

Fd writeHeldTemp(int dir, std::string_view name, std::span<const uint8_t> data, mode_t mode,
                 std::string& tempName) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    Fd out = createReplaceTemp(dir, name, tempName);
    if (!out.ok()) return out;
    // Until it is locked, a cleaner may take it for one a killed writer
    // left and remove it; then a new one is made.
    if (!lockFile(out.get(), LOCK_EX)) {
      unlinkKeepingErrno(dir, tempName);
      return Fd();
    }
    if (!stillNamed(dir, tempName.c_str(), out.get())) continue;
    if (fchmod(out.get(), mode) == 0 && writeWhole(out.get(), data) && fsync(out.get()) == 0)
      return out;
    unlinkKeepingErrno(dir, tempName);
    return Fd();
  }
  errno = EAGAIN;
  return Fd();
}

void removeUnheldTemps(int dir, std::string_view name) {
  for (const std::string& entry : entryNames(dir)) {
    if (!isReplaceTemp(entry, name)) continue;
    Fd held;
    if (holdFile(dir, entry.c_str(), held) == Hold::Taken) unlinkat(dir, entry.c_str(), 0);
  }
}
