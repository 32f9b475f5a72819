#include "results/interpretation_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

InterpretationDir::InterpretationDir() {
  previous_ = fs::current_path().string();
  std::string pattern = (fs::temp_directory_path() / "vectorium-tolk-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary directory";
  path_ = pattern;
  fs::current_path(path_);
}

InterpretationDir::~InterpretationDir() {
  fs::current_path(previous_);
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void InterpretationDir::write(std::string_view bytes) const {
  std::ofstream out(fs::path(path_) / "kvttolk.dat", std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void InterpretationDir::remove() const {
  fs::remove(fs::path(path_) / "kvttolk.dat");
}

std::string crlfLines(std::string_view prefix, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += std::string(prefix) + std::to_string(i) + "\r\n";
  return out;
}
