#pragma once
// A path as the folder that holds it (the lock, the temporary file, the
// sync) and its name there.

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
