#include "print/print_results.h"

#include <string>
#include <vector>

#include "model/test_record.h"
#include "platform/graphics/graphics.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/keys.h"
#include "platform/printer/printer.h"
#include "platform/screen/console.h"
#include "platform/text/cp866.h"
#include "platform/time/delay.h"
#include "print/failed_job_notice.h"
#include "print/printer_box.h"
#include "print/result_report.h"
#include "print/shown_end.h"
#include "results/interpretation_text.h"
#include "results/result_chart.h"
#include "tui/draw_box.h"
#include "tui/list_picker.h"
#include "tui/no_data_notice.h"
#include "tui/screen_attributes.h"

namespace {

enum PrintItem { kChartItem = 1, kTextItem, kBothItems };

const char* const kPrintItems[] = {
    "Печатать график"_cp866,
    "Печатать толкователь"_cp866,
    "Печатать все"_cp866,
};

constexpr int kReady = kPrinterNotBusy | kPrinterSelected;  // and no other bit
constexpr unsigned kPollMs = 15;
// A printer busy this long mid-job is shown as not ready, so it can be given up.
constexpr unsigned kBusyBoxAfterMs = 5000;

// The chart: 43 bands of 8 rows, rows 0..343, one byte per column.
constexpr int kChartColumns = 640;
constexpr int kChartRowsEnd = 350;

// How long the hint line says where a job went, unless a key comes first.
constexpr unsigned kDeliveryHintMs = 2500;
constexpr size_t kHintChars = 74;

bool givenUp = false;        // the job failed or was given up: nothing more is sent
bool chartOnScreen = false;  // graphics mode is on while the raster goes out

bool exactlyReady(int status) {
  return status == kReady;
}
bool notBusy(int status) {
  return (status & kPrinterNotBusy) != 0;
}

// The printer-not-ready box until ready(status); false on Esc, and the box
// stays on the screen.
bool waitForPrinter(bool (*ready)(int)) {
  PrinterBoxSave saved;
  drawPrinterBox(saved, "Принтер не готов !"_cp866, 30,
                 "Включите принтер  (Esc-отказ от печати)"_cp866);
  for (;;) {
    if (ready(biosprint(2, 0, 0))) {
      removePrinterBox(saved);
      return true;
    }
    if (bioskey(1)) {
      if (bioskey(0) == keys::biosCode(keys::Esc)) return false;
    } else {
      delay(kPollMs);  // the printer and the keyboard are polled, not waited on
    }
  }
}

// A printer that stays busy mid-job: the box, with the job kept open while
// the box polls the keyboard. The box is a text screen, so the chart goes.
bool waitForBusyPrinter() {
  if (chartOnScreen) {
    closegraph();
    chartOnScreen = false;
  }
  holdPrintJob(true);
  bool ready = waitForPrinter(notBusy);
  holdPrintJob(false);
  if (!ready) abandonPrintJob();
  return ready;
}

void printText() {
  Interpretation.lineCount = loadInterpretation();
  if (Interpretation.lineCount != 0) {
    printString("\n\n      ");
    printString(
        "\x1b"
        "E");
    printString("ФИО: "_cp866);
    printString(
        "\x1b"
        "G");
    if (CurrentTest.personName) printString(CurrentTest.personName->c_str());
    printString(
        "\x1b"
        "F"
        "\x1b"
        "H"
        "\n\n");
    for (int i = 0; i < Interpretation.lineCount && !givenUp; ++i) {
      printString("      ");
      printString(Interpretation.lineTable[i]);
      printByte('\n');
    }
  }
  releaseInterpretation();
}

void turnSheet() {
  drawBox(26, 10, 55, 14, 0x50, 0x5F, kBoxShadow);
  window(29, 11, 53, 13);
  textattr(0x5E);
  cputs("Переверните лист бумаги,\r\nвставьте его в принтер\r\nи нажмите любую клавишу"_cp866);
  window(1, 1, 80, 25);
  getch();
}

// Bit k of column x is the pixel (x, y - k): bit 7 the band's top row.
uint8_t columnByte(int x, int y) {
  uint8_t b = 0;
  for (int k = 0; k < 8; ++k)
    if (getpixel(x, y - k) != 0) b |= static_cast<uint8_t>(1 << k);
  return b;
}

void printChart() {
  drawResultChart();
  chartOnScreen = true;
  getch();
  // Read before sending: a printer that stays busy may take the chart off
  // the screen for its box.
  std::vector<uint8_t> raster;
  for (int y = 7; y < kChartRowsEnd; y += 8)
    for (int x = 0; x < kChartColumns; ++x) raster.push_back(columnByte(x, y));

  printString(
      "\x1b"
      "3"
      "\x18");
  printString("\n\n");
  for (size_t band = 0; band * kChartColumns < raster.size() && !givenUp; ++band) {
    printString("        ");
    printByte(0x1B);
    printByte('L');
    printByte(0x80);
    printByte(0x02);
    for (int x = 0; x < kChartColumns; ++x) printByte(raster[band * kChartColumns + x]);
    printByte('\n');
  }
  printString(
      "\x1b"
      "2");
  closegraph();
  chartOnScreen = false;
}

// "Напечатано: FILE" on the hint line for a moment; a key ends it at once
// and is left for the menu.
void sayWhereItWent(const std::string& where) {
  textattr(kHintAttr);
  gotoxy(3, 24);
  cprintf("%-*s", static_cast<int>(kHintChars + 2), "");
  gotoxy(4, 24);
  cputs(shownEnd(where, kHintChars).c_str());
  for (unsigned waited = 0; waited < kDeliveryHintMs && !bioskey(1); waited += kPollMs)
    delay(kPollMs);
}

// The part of the report a choice of the menu asks for.
ReportPart reportPart(int choice) {
  return choice == kChartItem  ? ReportPart::Chart
         : choice == kTextItem ? ReportPart::Text
                               : ReportPart::Whole;
}

}  // namespace

void printByte(uint8_t b) {
  if (givenUp) return;
  unsigned busyMs = 0;
  while (!notBusy(biosprint(2, 0, 0))) {
    if (busyMs >= kBusyBoxAfterMs) {
      if (!waitForBusyPrinter()) {
        givenUp = true;
        return;
      }
      break;
    }
    delay(kPollMs);
    busyMs += kPollMs;
  }
  // A byte the printer did not take is not sent again: the sink has failed.
  if (biosprint(0, b, 0) & (kPrinterIoError | kPrinterTimeOut)) givenUp = true;
}

void printString(const char* s) {
  for (; *s != '\0'; ++s) printByte(static_cast<uint8_t>(*s));
}

void printResults() {
  if (CurrentTest.status == ResultStatus::None) {
    showNoDataNotice();
    return;
  }
  givenUp = false;
  if (!exactlyReady(biosprint(2, 0, 0)) && !waitForPrinter(exactlyReady)) return;

  textattr(kHintAttr);
  gotoxy(5, 24);
  cprintf("ESC - для выхода   %c %c - для выбора пункта меню   Enter - для продолжения"_cp866, 0x18,
          0x19);
  int choice = listPicker(kPrintItems, 3,
                          {.left = 45,
                           .top = 2,
                           .bottom = 6,
                           .normalAttr = kMenuListAttr,
                           .selectedAttr = kMenuListBarAttr,
                           .frameAttr = 0x3A,
                           .flags = kBoxShadow | kListSaveScreen});
  if (choice != kChartItem && choice != kTextItem && choice != kBothItems) return;

  // The person's name is the title of the jobs where a destination keeps one.
  setPrintJobTitle("Vectorium: " + CurrentTest.personName.value_or(""));
  sayLateFailedJobs();
  takePrintDelivery();  // one said before this job is not this job's
  if (printerTakesReports()) {
    // A printer that lays out pages: the chosen part of the report, one job.
    std::string textMissing;
    const std::optional<std::vector<char>> text = readInterpretationFile(&textMissing);
    printReport(resultReport(CurrentTest, text, reportPart(choice), textMissing));
    if (!printJobWentOut()) return;
  } else {
    if (choice != kChartItem) {
      printText();
      if (!printJobWentOut() || givenUp) return;
    }
    if (choice == kBothItems) turnSheet();
    if (choice != kTextItem) {
      printChart();
      if (!printJobWentOut()) return;
    }
  }
  if (auto where = takePrintDelivery()) sayWhereItWent(*where);
}
