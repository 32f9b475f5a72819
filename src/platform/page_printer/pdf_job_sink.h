#pragma once
// A printer that takes each job as a PDF. In the report layout a result
// comes as a report and is laid out as its page; anything else, and every
// job in the dot-matrix layout, is the job's bytes, kept until it ends and
// laid out as an 8-pin ESC/P printer would print them. The PDF is handed on
// whole; where it went is said, and a job that cannot be handed on is said
// as failed.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/page_printer/page_layout.h"
#include "platform/page_printer/paper.h"
#include "platform/printer/printed_report.h"
#include "platform/printer/printer.h"

class PdfJobSink : public PrinterSink {
 public:
  // The most a job may hold: far more than any of the program's, and a
  // bound on what a runaway job can take.
  static constexpr size_t kMaxJobBytes = 16 * 1024 * 1024;

  PdfJobSink(std::string destination, Paper paper, PageLayout layout = PageLayout::Report)
      : destination_(std::move(destination)), paper_(paper), layout_(layout) {}
  ~PdfJobSink() override = default;

  // Always ready: the job is only handed on when it ends, and what keeps it
  // from its destination is said then, with its cause.
  uint8_t status() override;
  bool write(uint8_t byte) override;
  void closeJob() override;
  void abandonJob() override;
  bool takesReports() override { return layout_ == PageLayout::Report; }
  void printReport(const PrintedReport& report) override;

 protected:
  // Hands a job's PDF on and says where it went (reportPrintDelivery), now
  // or, for a destination that hands it on beside the program, once it has
  // ended; false and the cause in Russian (UTF-8) when it cannot. report
  // is the one the PDF was made of, nullptr for a job of bytes.
  virtual bool deliver(const std::string& pdf, const std::string& title,
                       const PrintedReport* report, std::string& cause) = 0;
  // The --printer destination, for what is said of a job.
  const std::string& destination() const { return destination_; }

 private:
  std::string destination_;
  void handOn(const std::string& pdf, const std::string& title, const PrintedReport* report);

  Paper paper_;
  PageLayout layout_;
  std::vector<uint8_t> job_;
};
