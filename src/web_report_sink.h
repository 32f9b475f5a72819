#pragma once
// The browser build's printer: every job is appended to lpt1.prn in the
// results folder (the page downloads it as the printer stream), and handed
// to the page as a report to print: the person, the date, the scores, and
// what the job printed, its text and, for a bit image, the chart.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/printer/printer.h"

class WebReportSink : public PrinterSink {
 public:
  WebReportSink();

  uint8_t status() override { return file_->status(); }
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
