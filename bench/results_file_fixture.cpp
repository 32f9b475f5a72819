#include "results_file_fixture.h"

#include <fstream>

bool writeResultsFile(const std::filesystem::path& dir, const std::vector<FixtureRecord>& records) {
  // The header's first byte is the scale count and its last the highest
  // score; the reader skips what lies between.
  std::vector<uint8_t> file(59, ' ');
  file.front() = 5;
  file.back() = 8;
  for (const FixtureRecord& r : records) {
    file.insert(file.end(), r.name.begin(), r.name.end());
    file.insert(file.end(), {0, r.sex, r.day, r.month, r.year});
    file.insert(file.end(), r.scores, r.scores + 5);
  }
  file.push_back(static_cast<uint8_t>(records.size() & 0xFF));
  file.push_back(static_cast<uint8_t>(records.size() >> 8));
  std::ofstream out(dir / "kvtfio.dat", std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
}
