/*
 * Decides whether a command may write to a path, and compares files by device and inode, so a hard
 * or symbolic link to an input is still recognised as that input.
 */
#include "platform/files/output_target.h"

#include <sys/stat.h>

namespace {

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "папка";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "устройство";
  if (S_ISFIFO(mode)) return "канал (FIFO)";
  if (S_ISSOCK(mode)) return "сокет";
  return "не обычный файл";
}

}  // namespace

std::optional<FileIdentity> identityOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino};
}

std::optional<FileIdentity> identityOf(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino};
}

std::optional<std::string> outputRefusal(const std::string& path,
                                         std::span<const FileIdentity> inputs, bool replace,
                                         mode_t& mode) {
  struct stat link, st;
  if (::lstat(path.c_str(), &link) != 0) return std::nullopt;  // a free name
  // False for a dangling link, which lstat finds but stat does not.
  const bool target = ::stat(path.c_str(), &st) == 0;
  // The type and input checks come before replace, so --force cannot override them.
  if (target && !S_ISREG(st.st_mode))
    return path + ": это " + kindOf(st.st_mode) + "; записать можно только обычный файл";
  for (const FileIdentity& input : inputs)
    if (target && st.st_dev == input.device && st.st_ino == input.inode)
      return path + ": это же входной файл; выберите для вывода другое имя";
  if (!replace) return path + " уже есть; чтобы записать поверх, добавьте --force";
  // Masking with 07777 leaves permission bits only: a mode of 0644 over a file of 0600 becomes
  // 0600.
  if (target) mode &= st.st_mode & 07777;
  return std::nullopt;
}
