/*
 * Puts kvttolk.dat into the test's own directory or takes it away, and builds numbered CR LF lines
 * to fill it with.
 */
#include "results/interpretation_dir.h"

#include <filesystem>

void InterpretationDir::write(std::string_view bytes) const {
  writeFile(path() / "kvttolk.dat", std::string(bytes));
}

void InterpretationDir::remove() const {
  std::filesystem::remove(path() / "kvttolk.dat");
}

std::string crlfLines(std::string_view prefix, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += std::string(prefix) + std::to_string(i) + "\r\n";
  return out;
}
