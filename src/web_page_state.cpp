// What the browser page asks of the program between two keys: whether
// closing the tab now would lose a test under way or a result not yet
// written, and the result in hand in words, which the page says for the
// chart a screen reader cannot see.

#include <emscripten.h>

#include <optional>
#include <string>

#include "app/main_program.h"
#include "model/test_record.h"
#include "print/result_report.h"
#include "web_report_json.h"

extern "C" {

// 1 while a test is taken, 2 with a result not written to the results file.
EMSCRIPTEN_KEEPALIVE int vectorium_result_at_risk() {
  if (TestUnderWay) return 1;
  return CurrentTest.status == ResultStatus::Unsaved ? 2 : 0;
}

// The result in hand as the print view's JSON (its scales, scores and
// leading ones), or null when there is none; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* vectorium_result_json() {
  static std::string json;
  if (CurrentTest.status == ResultStatus::None) return "null";
  json = reportJson(resultReport(CurrentTest, std::nullopt, ReportPart::Chart));
  return json.c_str();
}
}
