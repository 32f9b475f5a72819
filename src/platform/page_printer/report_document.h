#pragma once
// Report pages as one PDF: each person's report in turn, a group's summary
// page after them, the type embedded as subsets and the document's title
// and author set.

#include <cairo.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/page_printer/group_summary_page.h"
#include "platform/page_printer/page_cursor.h"
#include "platform/page_printer/paper.h"
#include "platform/printer/printed_report.h"

class ReportDocument {
 public:
  // The PDF's bytes go to write as they are made, a buffer at a time, so a
  // group of any size never waits whole in memory; false from it ends the
  // document failed.
  using Writer = std::function<bool(const unsigned char* data, size_t size)>;

  // The PDF kept in memory, for finish to hand over.
  ReportDocument(Paper paper, const std::string& title, const std::string& author);
  ReportDocument(Paper paper, const std::string& title, const std::string& author, Writer write);
  ~ReportDocument();
  ReportDocument(const ReportDocument&) = delete;
  ReportDocument& operator=(const ReportDocument&) = delete;

  // The line over every page from now on (a group's name); none when empty.
  void setHeader(const std::string& header);
  void addReport(const PrintedReport& report);
  // The group's summary and its roster, their pages numbered on their own.
  void addSummary(const GroupSummary& summary);
  int pages() const { return cursor_->pages(); }

  // The PDF's bytes in pdf (of a document kept in memory); false and why
  // in error when it cannot be made or written.
  bool finish(std::string& pdf, std::string& error);
  bool finish(std::string& error);

 private:
  // cairo hands the PDF on in pieces of a few bytes: they go to write_ a
  // buffer at a time.
  bool take(const unsigned char* data, size_t size);
  bool flush();
  static cairo_status_t takeFrom(void* document, const unsigned char* data, unsigned int length);

  std::string pdf_;
  Writer write_;
  std::vector<unsigned char> buffer_;
  bool failed_ = false;
  cairo_surface_t* surface_;
  cairo_t* cr_;
  std::unique_ptr<PageCursor> cursor_;
};

// One report as a PDF of its own.
bool writeReportPdf(const PrintedReport& report, Paper paper, const std::string& title,
                    std::string& pdf, std::string& error);
