#pragma once
// pdf:DIR: each job one PDF file in a folder, made if missing, never
// written over another file: a report named by the person and the date of
// testing (Иванов_И_2026-12-25.pdf, then -2, -3), a dot-matrix job by the
// date, the time and a number.

#include <string>

#include "platform/page_printer/pdf_job_sink.h"
#include "platform/printer/printed_report.h"

class PdfFolderSink : public PdfJobSink {
 public:
  PdfFolderSink(std::string folder, Paper paper, PageLayout layout = PageLayout::Report)
      : PdfJobSink("pdf:" + folder, paper, layout), folder_(std::move(folder)) {}

 protected:
  bool deliver(const std::string& pdf, const std::string& title, const PrintedReport* report,
               std::string& cause) override;

 private:
  std::string folder_;
  unsigned sequence_ = 0;  // the jobs of this run
};

// A report's file name without its number: the person's name with every run
// of spaces, dots and characters unsafe in a file name as one "_", and the
// date of testing as yyyy-mm-dd.
std::string reportFileStem(const PrintedReport& report);
