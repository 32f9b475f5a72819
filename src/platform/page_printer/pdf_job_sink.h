#pragma once
// A printer that takes each job as a PDF: the job's bytes are kept until it
// ends, laid out as an 8-pin ESC/P printer would print them, and the PDF is
// handed on whole. A job that cannot be handed on is said as failed.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/page_printer/paper.h"
#include "platform/printer/printer.h"

class PdfJobSink : public PrinterSink {
 public:
  // The most a job may hold: far more than any of the program's, and a
  // bound on what a runaway job can take.
  static constexpr size_t kMaxJobBytes = 16 * 1024 * 1024;

  PdfJobSink(std::string destination, Paper paper)
      : destination_(std::move(destination)), paper_(paper) {}
  ~PdfJobSink() override = default;

  // Always ready: the job is only handed on when it ends, and what keeps it
  // from its destination is said then, with its cause.
  uint8_t status() override;
  bool write(uint8_t byte) override;
  void closeJob() override;
  void abandonJob() override;

 protected:
  // Hands a job's PDF on; false and the cause in Russian (UTF-8) when it cannot.
  virtual bool deliver(const std::string& pdf, const std::string& title, std::string& cause) = 0;
  // The --printer destination, for what is said of a job.
  const std::string& destination() const { return destination_; }

 private:
  std::string destination_;
  Paper paper_;
  std::vector<uint8_t> job_;
};
