#include "platform/page_printer/pdf_file.h"

#include <fcntl.h>

#include <cerrno>
#include <filesystem>
#include <span>

#include "platform/files/posix_file.h"

namespace {

std::span<const uint8_t> asBytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// The folder path is in, open; its name in the folder in name.
Fd openFolderOf(const std::string& path, std::string& name) {
  std::filesystem::path target(path);
  name = target.filename().string();
  std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  return Fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

}  // namespace

bool writeNewFile(const std::string& path, const std::string& bytes, int& err) {
  // Written whole under a hidden name beside it first: a program watching
  // the folder (one that prints what comes in) and a crash part-way never
  // leave half a PDF under the name.
  std::string name;
  Fd dir = openFolderOf(path, name);
  if (dir.ok() && createFile(dir.get(), name.c_str(), asBytes(bytes), newFileMode())) return true;
  err = errno;
  return false;
}

bool replaceWithFile(const std::string& path, const std::string& bytes, mode_t mode, int& err) {
  std::string name;
  Fd dir = openFolderOf(path, name);
  if (dir.ok() && replaceFile(dir.get(), name.c_str(), asBytes(bytes), mode) != Replaced::No)
    return true;
  err = errno;
  return false;
}
