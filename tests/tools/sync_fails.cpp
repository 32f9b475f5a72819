// Preloaded into a program under test: fsync fails with EIO, as on a file
// system that loses its writes. SYNC_FAILS_ON=files makes it fail for
// regular files only, so no new file can be made durable; otherwise (unset
// or "folders") for folders only, so a rename is never made durable.

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool failsFor(const struct stat& st) {
  const char* on = std::getenv("SYNC_FAILS_ON");
  if (on && std::strcmp(on, "files") == 0) return S_ISREG(st.st_mode);
  return S_ISDIR(st.st_mode);
}

}  // namespace

extern "C" int fsync(int fd) {
  struct stat st;
  if (fstat(fd, &st) == 0 && failsFor(st)) {
    errno = EIO;
    return -1;
  }
  using Fsync = int (*)(int);
  static Fsync real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
  return real(fd);
}
