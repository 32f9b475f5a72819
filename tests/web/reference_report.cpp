// The report the native report pages are drawn from, for the last record of
// a results file and an interpretation file, as JSON in the form the
// browser page's print view takes: what the page's printed sheet is held
// against.
//
//   web_reference_report kvtfio.dat kvttolk.dat

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/results_file_format.h"
#include "model/test_record.h"
#include "print/result_report.h"
#include "web_report_json.h"

namespace {

std::vector<char> slurp(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: web_reference_report kvtfio.dat kvttolk.dat\n");
    return 2;
  }
  std::vector<char> results = slurp(argv[1]);
  std::span<const uint8_t> file(reinterpret_cast<const uint8_t*>(results.data()), results.size());
  auto layout = checkResultsFile(file);
  if (!layout) {
    std::fprintf(stderr, "%s is not a results file\n", argv[1]);
    return 1;
  }
  // As Чтение puts a saved result in hand.
  ResultRecord record = recordAt(file, layout->nameOffsets.back());
  TestRecord test{};
  test.status = ResultStatus::Loaded;
  test.personName = std::string(record.name);
  test.scores = record.scores;
  test.sex = record.sex;
  test.testDate = Date{record.year, record.day, record.month};
  std::puts(reportJson(resultReport(test, slurp(argv[2]), ReportPart::Whole)).c_str());
  return 0;
}
