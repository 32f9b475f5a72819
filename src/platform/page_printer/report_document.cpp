/*
 * Collects the PDF that cairo generates into a buffer and passes it to a writer callback in large
 * pieces. Drawing goes through the page cursor to the cairo context, and cairo hands its output
 * back through takeFrom to take, which flushes when the buffer fills. A document is built, given
 * its reports and summary, then finished once, since finishing closes the surface.
 */
#include "platform/page_printer/report_document.h"

#include <cairo-pdf.h>

#include "platform/page_printer/report_page.h"

namespace {
constexpr size_t kBufferBytes = 64 * 1024;
}  // namespace

cairo_status_t ReportDocument::takeFrom(void* document, const unsigned char* data,
                                        unsigned int length) {
  return static_cast<ReportDocument*>(document)->take(data, length) ? CAIRO_STATUS_SUCCESS
                                                                    : CAIRO_STATUS_WRITE_ERROR;
}

// A piece is appended whole before the size is checked, so a write can exceed the limit: 65,530
// bytes held plus 10 more go out as 65,540.
bool ReportDocument::take(const unsigned char* data, size_t size) {
  if (failed_) return false;
  buffer_.insert(buffer_.end(), data, data + size);
  return buffer_.size() < kBufferBytes || flush();
}

bool ReportDocument::flush() {
  // A refused write sets failed_ for good; later pieces are turned away and write_ is not called
  // again.
  if (!failed_ && !buffer_.empty()) failed_ = !write_(buffer_.data(), buffer_.size());
  buffer_.clear();
  return !failed_;
}

ReportDocument::ReportDocument(Paper paper, const std::string& title, const std::string& author)
    : ReportDocument(paper, title, author, [this](const unsigned char* data, size_t size) {
        pdf_.append(reinterpret_cast<const char*>(data), size);
        return true;
      }) {}

ReportDocument::ReportDocument(Paper paper, const std::string& title, const std::string& author,
                               Writer write)
    : write_(std::move(write)) {
  buffer_.reserve(kBufferBytes);
  PaperGeometry sheet = paperGeometry(paper);
  surface_ = cairo_pdf_surface_create_for_stream(takeFrom, this, sheet.widthPt, sheet.heightPt);
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_AUTHOR, author.c_str());
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, author.c_str());
  cr_ = cairo_create(surface_);
  cursor_ = std::make_unique<PageCursor>(cr_, paper);
}

// Destroying an unfinished surface makes cairo emit its remaining output, so this must run while
// buffer_ and write_ still exist.
ReportDocument::~ReportDocument() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void ReportDocument::setHeader(const std::string& header) {
  cursor_->setHeader(header);
}

void ReportDocument::addReport(const PrintedReport& report) {
  drawReportPages(*cursor_, report);
}

void ReportDocument::addSummary(const GroupSummary& summary) {
  drawGroupSummaryPage(*cursor_, summary);
}

bool ReportDocument::finish(std::string& pdf, std::string& error) {
  // On failure pdf keeps what the caller had in it.
  if (!finish(error)) return false;
  pdf = std::move(pdf_);
  return true;
}

bool ReportDocument::finish(std::string& error) {
  cursor_->finishPage();
  // Closing the surface emits the end of the PDF through take, so the last partly filled buffer
  // can be flushed only afterwards.
  cairo_surface_finish(surface_);
  flush();
  cairo_status_t status = cairo_status(cr_);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface_);
  if (status == CAIRO_STATUS_SUCCESS && failed_) status = CAIRO_STATUS_WRITE_ERROR;
  // A document without pages is an error even when cairo reports success.
  if (status != CAIRO_STATUS_SUCCESS || cursor_->pages() == 0) {
    error = status != CAIRO_STATUS_SUCCESS
                ? std::string("PDF не создан: ") + cairo_status_to_string(status)
                : "PDF без страниц";
    return false;
  }
  return true;
}

bool writeReportPdf(const PrintedReport& report, Paper paper, const std::string& title,
                    std::string& pdf, std::string& error) {
  ReportDocument document(paper, title, report.programTitle);
  document.addReport(report);
  return document.finish(pdf, error);
}
