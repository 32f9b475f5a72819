#pragma once
// Where a start from the desktop prints unless told: CUPS's default printer
// when the scheduler has one, else PDF files in a folder of the user's.
// The scheduler is asked at the first job (within a bound, so the screen
// never waits long), not at the start, and the answer holds for the run.

#include <chrono>
#include <memory>
#include <string>

#include "platform/page_printer/page_layout.h"
#include "platform/page_printer/paper.h"
#include "platform/printer/forwarding_sink.h"

class CupsElsePdfSink : public ForwardingSink {
 public:
  // How long the scheduler may take to say whether it has a default.
  static constexpr std::chrono::milliseconds kAskWait{2000};

  CupsElsePdfSink(std::string folder, Paper paper, PageLayout layout)
      : folder_(std::move(folder)), paper_(paper), layout_(layout) {}

  uint8_t status() override { return chosen().status(); }
  bool write(uint8_t byte) override { return chosen().write(byte); }
  bool takesReports() override { return chosen().takesReports(); }
  void printReport(const PrintedReport& report) override { chosen().printReport(report); }

 protected:
  PrinterSink* behind() override { return sink_.get(); }

 private:
  PrinterSink& chosen();

  std::string folder_;
  Paper paper_;
  PageLayout layout_;
  std::unique_ptr<PrinterSink> sink_;
};
