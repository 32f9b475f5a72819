#pragma once
// The browser build's printer. It takes the report of a print as a whole and
// hands it to the page for the browser's print dialog, unless the page is
// set to the printer stream: then every job of bytes is appended to lpt1.prn
// in the results folder (the page downloads it) and handed to the page as a
// sheet of what it printed, its text and, for a bit image, the chart.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/printer/printer.h"

class WebReportSink : public PrinterSink {
 public:
  WebReportSink();

  uint8_t status() override { return file_->status(); }
  bool takesReports() override;
  void printReport(const PrintedReport& report) override;
  bool write(uint8_t byte) override;
  void closeJob() override;
  void abandonJob() override;

 private:
  std::unique_ptr<PrinterSink> file_;
  std::vector<uint8_t> job_;
};

// What an ESC/P job prints: its text without the control sequences (CP866
// lines), and its bit images' columns, one byte of eight dots each (the top
// dot in bit 7), band after band of `columns`.
struct PrintedJob {
  std::vector<uint8_t> text;
  std::vector<uint8_t> image;
  int columns = 0;
};
PrintedJob readPrintedJob(const std::vector<uint8_t>& job);
