#pragma once
// Report pages as the page printer's module hands them to a program that
// loads it: the calls go through this interface, so the program links
// nothing of cairo or Pango.

#include <string>

#include "platform/page_printer/group_summary_page.h"
#include "platform/printer/printed_report.h"

class ReportPages {
 public:
  virtual ~ReportPages() = default;
  // The line over every page from now on (a group's name); none when empty.
  virtual void setHeader(const std::string& header) = 0;
  virtual void addReport(const PrintedReport& report) = 0;
  virtual void addSummary(const GroupSummary& summary) = 0;
  // False and why in error when the PDF cannot be made or written.
  virtual bool finish(std::string& error) = 0;
};
