#include "platform/page_printer/report_document.h"

#include <cairo-pdf.h>

#include "platform/page_printer/report_page.h"

namespace {
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}
}  // namespace

ReportDocument::ReportDocument(Paper paper, const std::string& title, const std::string& author) {
  PaperGeometry sheet = paperGeometry(paper);
  surface_ =
      cairo_pdf_surface_create_for_stream(appendToString, &pdf_, sheet.widthPt, sheet.heightPt);
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_AUTHOR, author.c_str());
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, author.c_str());
  cr_ = cairo_create(surface_);
  cursor_ = std::make_unique<PageCursor>(cr_, paper);
}

ReportDocument::~ReportDocument() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void ReportDocument::addReport(const PrintedReport& report) {
  drawReportPages(*cursor_, report);
}

void ReportDocument::addSummary(const GroupSummary& summary) {
  drawGroupSummaryPage(*cursor_, summary);
}

bool ReportDocument::finish(std::string& pdf, std::string& error) {
  cursor_->finishPage();
  cairo_surface_finish(surface_);
  cairo_status_t status = cairo_status(cr_);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface_);
  if (status != CAIRO_STATUS_SUCCESS || cursor_->pages() == 0) {
    error = status != CAIRO_STATUS_SUCCESS
                ? std::string("PDF не создан: ") + cairo_status_to_string(status)
                : "PDF без страниц";
    return false;
  }
  pdf = std::move(pdf_);
  return true;
}

bool writeReportPdf(const PrintedReport& report, Paper paper, const std::string& title,
                    std::string& pdf, std::string& error) {
  ReportDocument document(paper, title, report.programTitle);
  document.addReport(report);
  return document.finish(pdf, error);
}
