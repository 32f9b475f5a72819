/*
 * Brings printing to the browser page in two ways. A stream of printer bytes passes through write
 * into the default printer file and, in step, into job_; closeJob splits that copy into text and
 * image with readPrintedJob and hands them to the page with the person and scores then in
 * CurrentTest. A whole report goes through printReport as JSON instead, touching neither the file
 * nor job_. takesReports tells whether the page prints reports this way.
 */
#include "web_report_sink.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

#include "model/questionnaire.h"
#include "model/test_record.h"
#include "web_report_json.h"

// clang-format off
EM_JS(void, vectorium_print_report, (const char* name, int day, int month, int year,
                                     const uint8_t* scores, const char* const* scaleNames,
                                     const uint8_t* text, int textLength,
                                     const uint8_t* image, int imageLength, int columns), {
  const decoder = new TextDecoder('ibm866');
  const cp866 = (ptr) => decoder.decode(HEAPU8.subarray(ptr, HEAPU8.indexOf(0, ptr)));
  const scales = [];
  for (let i = 0; i < 5; ++i)
    scales.push({name: cp866(HEAPU32[(scaleNames >> 2) + i]), score: HEAPU8[scores + i]});
  Vectorium.printReport({
    name: cp866(name), date: {day, month, year}, scales,
    text: decoder.decode(HEAPU8.subarray(text, text + textLength)),
    image: HEAPU8.slice(image, image + imageLength), columns,
  });
});
// Whether the page prints reports in its print dialog (not set to the
// printer stream); a report as JSON for it.
EM_JS(int, vectorium_prints_reports, (), { return Vectorium.printsReports(); });
// The string is parsed before the call returns, so the caller may pass a temporary.
EM_JS(void, vectorium_print_whole_report, (const char* json), {
  Vectorium.printWholeReport(JSON.parse(UTF8ToString(json)));
});
// clang-format on

namespace {

constexpr uint8_t kEsc = 0x1B;

// The bit image commands: ESC K, L, Y, Z nL nH, and ESC * m nL nH.
bool isBitImage(uint8_t command) {
  return command == 'K' || command == 'L' || command == 'Y' || command == 'Z' || command == '*';
}

// The commands with one parameter byte the report's jobs use.
bool takesOneByte(uint8_t command) {
  return command == '3' || command == 'A' || command == 'J' || command == 'l' || command == 'Q';
}

}  // namespace

// Walks the bytes once, keeping printable ones and line feeds as text and the bit image data as
// the image. A job cut off inside a command ends the walk, and what was gathered so far is
// returned.
PrintedJob readPrintedJob(const std::vector<uint8_t>& job) {
  PrintedJob out;
  for (size_t i = 0; i < job.size();) {
    uint8_t b = job[i];
    if (b != kEsc) {
      if (b == '\n' || b >= 0x20) out.text.push_back(b);
      ++i;
      continue;
    }
    if (i + 1 >= job.size()) break;
    uint8_t command = job[i + 1];
    if (isBitImage(command)) {
      // ESC * has a mode byte before the count, the other image commands don't, so the count
      // starts at i + 3 or i + 2.
      size_t count = i + (command == '*' ? 3 : 2);
      if (count + 1 >= job.size()) break;
      // Low byte first: 0xE0 0x01 is 480 columns, with one data byte to a column.
      size_t columns = job[count] | job[count + 1] << 8;
      size_t data = count + 2;
      size_t end = std::min(job.size(), data + columns);
      if (out.columns == 0) out.columns = static_cast<int>(columns);
      // The first image line that isn't empty sets the width; lines of another width are skipped,
      // so the image stays a stack of equal rows.
      if (static_cast<int>(columns) == out.columns)
        out.image.insert(out.image.end(), job.begin() + data, job.begin() + end);
      i = end;
    } else {
      // A command missing from takesOneByte counts as having no parameter, and its parameter byte
      // would then be read as text.
      i += takesOneByte(command) ? 3 : 2;
    }
  }
  return out;
}

WebReportSink::WebReportSink() : file_(openPrinterSink(kDefaultPrinterFile)) {}

bool WebReportSink::write(uint8_t byte) {
  // A byte the file refuses stays out of job_ too, so the page gets what the file took.
  if (!file_->write(byte)) return false;
  job_.push_back(byte);
  return true;
}

void WebReportSink::closeJob() {
  file_->closeJob();
  // A job without bytes closes the file but sends the page nothing.
  if (job_.empty()) return;
  PrintedJob printed = readPrintedJob(job_);
  job_.clear();
  // A copy held for the whole call below, which takes a bare pointer; an absent name goes out as
  // empty text.
  std::string name = CurrentTest.personName.value_or("");
  const Date& d = CurrentTest.testDate;
  vectorium_print_report(name.c_str(), d.day, d.month, d.year, CurrentTest.scores.data(),
                         scaleNames, printed.text.data(), static_cast<int>(printed.text.size()),
                         printed.image.data(), static_cast<int>(printed.image.size()),
                         printed.columns);
}

bool WebReportSink::takesReports() {
  return vectorium_prints_reports() != 0;
}

void WebReportSink::printReport(const PrintedReport& report) {
  vectorium_print_whole_report(reportJson(report).c_str());
  reportPrintDelivery("Отправлено в окно печати браузера");
}

// Drops the copy along with the file's job, so a later closeJob can't send these bytes to the
// page.
void WebReportSink::abandonJob() {
  file_->abandonJob();
  job_.clear();
}
