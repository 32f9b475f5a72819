/*
 * Locates the executable through the /proc/self/exe link and recognises a build-tree run by
 * comparing folders.
 */
#include "platform/files/program_folder.h"

#include <system_error>

std::filesystem::path programFolder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path buildTreeDataFolder() {
#if defined(VECTORIUM_BUILD_FOLDER) && defined(VECTORIUM_SOURCE_DATA)
  std::error_code ec;
  const std::filesystem::path bin = programFolder();
  // Compares the folders themselves, not their spelling; with ec, an error does not throw.
  if (!bin.empty() && std::filesystem::equivalent(bin, VECTORIUM_BUILD_FOLDER, ec))
    return VECTORIUM_SOURCE_DATA;
#endif
  return {};
}
