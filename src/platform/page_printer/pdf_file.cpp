#include "platform/page_printer/pdf_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <span>

#include "platform/posix_file.h"

namespace {
std::span<const uint8_t> asBytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}
}  // namespace

bool writeNewFile(const std::string& path, const std::string& bytes, int& err) {
  Fd out(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, newFileMode()));
  if (!out.ok()) {
    err = errno;
    return false;
  }
  errno = ENOSPC;  // a write that takes nothing sets no errno
  if (writeWhole(out.get(), asBytes(bytes)) && fsync(out.get()) == 0 && out.close()) return true;
  err = errno;
  out.close();
  unlink(path.c_str());
  return false;
}

bool replaceWithFile(const std::string& path, const std::string& bytes, int& err) {
  std::filesystem::path target(path);
  std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  Fd dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.ok()) {
    err = errno;
    return false;
  }
  errno = ENOSPC;
  if (replaceFile(dir.get(), target.filename().c_str(), asBytes(bytes), newFileMode()) !=
      Replaced::No)
    return true;
  err = errno;
  return false;
}
