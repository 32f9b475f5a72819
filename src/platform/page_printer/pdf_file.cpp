#include "platform/page_printer/pdf_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <span>

#include "platform/posix_file.h"

namespace {
std::span<const uint8_t> asBytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}
}  // namespace

bool writeNewFile(const std::string& path, const std::string& bytes, int& err) {
  // Written whole under a hidden name beside it first: a program watching
  // the folder (one that prints what comes in) and a crash part-way never
  // leave half a PDF under the name.
  std::filesystem::path target(path);
  std::string temp =
      (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  Fd out(mkostemp(temp.data(), O_CLOEXEC));
  if (!out.ok()) {
    err = errno;
    return false;
  }
  errno = ENOSPC;  // a write that takes nothing sets no errno
  if (fchmod(out.get(), newFileMode()) == 0 && writeWhole(out.get(), asBytes(bytes)) &&
      fsync(out.get()) == 0 && out.close()) {
    // The name given only while nothing has it.
    if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
      return true;
    if ((errno == EINVAL || errno == ENOSYS) && link(temp.c_str(), path.c_str()) == 0) {
      unlink(temp.c_str());
      return true;
    }
  }
  err = errno;
  out.close();
  unlink(temp.c_str());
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
