/*
 * Creates a file without a name, fills it, then links it in, so the name appears only with whole
 * contents. writeNewFile runs that sequence, or creates the name directly where such files are
 * unsupported.
 */
#include "platform/files/unnamed_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

Fd openUnnamedFile(int dir, mode_t mode) {
#ifdef O_TMPFILE  // not in a browser's file system
  return Fd(::openat(dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
#else
  (void)dir;
  (void)mode;
  errno = EOPNOTSUPP;
  return Fd();
#endif
}

std::string unnamedFilePath(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

bool nameUnnamedFile(int fd, int dir, const char* name) {
  // Through /proc, which needs no privilege; AT_EMPTY_PATH where /proc is
  // not mounted, which does.
  if (::linkat(AT_FDCWD, unnamedFilePath(fd).c_str(), dir, name, AT_SYMLINK_FOLLOW) == 0)
    return true;
  // ENOENT may mean /proc is absent; EEXIST and the rest are final.
  if (errno != ENOENT) return false;
  return ::linkat(fd, "", dir, name, AT_EMPTY_PATH) == 0;
}

bool writeNewFile(int dir, const char* name, std::span<const uint8_t> data, mode_t mode) {
  Fd unnamed = openUnnamedFile(dir, mode);
  if (unnamed.ok())
    return writeWhole(unnamed.get(), data) && nameUnnamedFile(unnamed.get(), dir, name);
  // Only these errors select the named route.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
  Fd fd(::openat(dir, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode));
  if (!fd.ok()) return false;
  if (writeWhole(fd.get(), data) && fd.close()) return true;
  // O_EXCL succeeded, so the name removed is the one created here.
  const int error = errno;
  ::unlinkat(dir, name, 0);
  errno = error;
  return false;
}
