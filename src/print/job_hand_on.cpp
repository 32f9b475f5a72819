#include "print/job_hand_on.h"

#include <chrono>
#include <optional>
#include <string>

#include "platform/printer/printer.h"
#include "platform/text/cp866.h"
#include "print/printer_box.h"
#include "print/shown_end.h"

namespace {

using Clock = std::chrono::steady_clock;
// A hand-on quicker than this shows nothing.
constexpr unsigned kQuietMs = 500;
// How often the box looks at the keyboard.
constexpr unsigned kPollMs = 15;
// How long a given-up job has to end before the screen goes on without it.
constexpr unsigned kGiveUpMs = 1000;
// How long the program's end waits.
constexpr unsigned kEndWaitMs = 3000;
// The box's line: 39 columns from column 21.
constexpr size_t kLineWidth = 39;

// "Передаётся в DEST", the destination shortened from the left to fit, from
// the column that centres it.
void drawHandOnBox(PrinterBoxSave& saved, const std::string& destination, const char* hint) {
  const std::string lead = "Передаётся в "_cp866;
  const std::string title = lead + shownEnd(destination, kLineWidth - lead.size());
  drawPrinterBox(saved, title.c_str(), 21 + static_cast<int>((kLineWidth - title.size()) / 2),
                 hint);
}

}  // namespace

bool waitForJobHandedOn() {
  if (!printJobUnderWay()) return true;
  waitForPrintJobUnderWay(kQuietMs);
  std::optional<std::string> destination = printJobUnderWay();
  if (!destination) return true;
  PrinterBoxSave saved;
  drawHandOnBox(saved, *destination, "Ждём ответа CUPS  (Esc-отказ от печати)"_cp866);
  while (printJobUnderWay()) {
    if (escPressed()) {
      giveUpPrintJobUnderWay();
      waitForPrintJobUnderWay(kGiveUpMs);
      removePrinterBox(saved);
      return false;
    }
    waitForPrintJobUnderWay(kPollMs);
  }
  removePrinterBox(saved);
  return true;
}

void finishJobsUnderWay() {
  std::optional<std::string> destination = printJobUnderWay();
  if (!destination) return;
  PrinterBoxSave saved;
  drawHandOnBox(saved, *destination, "Ждём не больше 3 секунд  (Esc-не ждать)"_cp866);
  // Bounded by the clock, as the key polls take time too, and by the waits
  // asked for, which are all the time there is where they return at once.
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kEndWaitMs);
  for (unsigned waited = 0;
       printJobUnderWay() && waited < kEndWaitMs && Clock::now() < end && !escPressed();
       waited += kPollMs)
    waitForPrintJobUnderWay(kPollMs);
  giveUpPrintJobUnderWay();
  removePrinterBox(saved);
}
