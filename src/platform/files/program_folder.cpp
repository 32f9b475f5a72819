/*
 * Reads Linux's /proc/self/exe link; a failed read gives an empty path, not an exception.
 */
#include "platform/files/program_folder.h"

#include <system_error>

std::filesystem::path programFolder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}
