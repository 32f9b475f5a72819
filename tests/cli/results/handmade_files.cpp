/*
 * Builds the pieces of a results file as byte strings through the model's own append functions, so
 * a test can join header, records and count with +.
 */
#include "cli/results/handmade_files.h"

#include <vector>

#include "cli/results/text_codec.h"
#include "model/results_file_format.h"

std::string fileHeader() {
  std::vector<uint8_t> header = resultsFileHeader();
  return {header.begin(), header.end()};
}

std::string record(const std::string& name, uint8_t sex, uint8_t day, uint8_t month, uint8_t year,
                   std::array<uint8_t, 5> scores) {
  // value() throws if the name has no CP866 form.
  const std::string cp866 = utf8ToCp866(name).value();
  std::vector<uint8_t> out;
  appendRecord(out, ResultRecord{cp866, sex, day, month, year, scores});
  return {out.begin(), out.end()};
}

std::string countBytes(unsigned count) {
  std::vector<uint8_t> out;
  appendRecordCount(out, count);
  return {out.begin(), out.end()};
}
