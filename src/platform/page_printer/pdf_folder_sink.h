#pragma once
// pdf:DIR: each job one PDF file in a folder, made if missing, named by the
// date, the time and a number, never written over another file.

#include <string>

#include "platform/page_printer/pdf_job_sink.h"

class PdfFolderSink : public PdfJobSink {
 public:
  PdfFolderSink(std::string folder, Paper paper)
      : PdfJobSink("pdf:" + folder, paper), folder_(std::move(folder)) {}

 protected:
  bool deliver(const std::string& pdf, const std::string& title, std::string& cause) override;

 private:
  std::string folder_;
  unsigned sequence_ = 0;  // the jobs of this run
};
