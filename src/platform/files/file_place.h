#pragma once
// A path as the folder that holds it (the lock, the temporary file, the
// sync) and its name there.

#include <sys/stat.h>

#include <filesystem>
#include <string>

struct FilePlace {
  std::string folder;  // "." for a bare name
  std::string name;
};

inline FilePlace placeOf(const std::string& path) {
  const std::filesystem::path p(path);
  return {p.has_parent_path() ? p.parent_path().string() : ".", p.filename().string()};
}

// True when both paths name one existing file, by whatever names.
inline bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}
