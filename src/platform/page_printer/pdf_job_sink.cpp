/*
 * Turns each print job into one PDF and passes it to the subclass's deliver. Bytes gather in job_
 * until closeJob renders them as ESC/P pages, while printReport lays out a report at once and
 * leaves job_ alone. Both paths meet in handOn, and a failure at any stage is reported under the
 * destination's name.
 */
#include "platform/page_printer/pdf_job_sink.h"

#include "platform/page_printer/escp_renderer.h"
#include "platform/page_printer/pdf_writer.h"
#include "platform/page_printer/report_document.h"
#include "platform/text/cp866.h"

namespace {
// The job title as UTF-8, from the CP866 title the print operation set.
std::string printJobTitleUtf8() {
  std::string title = cp866ToUtf8(printJobTitle());
  return title.empty() ? "Vectorium" : title;
}
}  // namespace

uint8_t PdfJobSink::status() {
  return kPrinterNotBusy | kPrinterSelected;
}

bool PdfJobSink::write(uint8_t byte) {
  // Checked before storing, so a job of exactly 16 MB still fits; the next byte discards the whole
  // job.
  if (job_.size() >= kMaxJobBytes) {
    reportPrintFailure(destination_,
                       "задание больше " + std::to_string(kMaxJobBytes >> 20) + " МБ");
    abandonJob();
    return false;
  }
  job_.push_back(byte);
  return true;
}

void PdfJobSink::closeJob() {
  if (job_.empty()) return;
  RenderedJob pages = renderEscpJob(job_, paper_);
  // The rendered pages no longer need the bytes, so they go before the PDF is built, and every
  // return below leaves an empty job.
  abandonJob();
  if (pages.pages.empty()) return;  // nothing on paper: no sheet comes out
  std::string pdf, cause, title = printJobTitleUtf8();
  if (!writePdf(pages.pages, paper_, title, pdf, cause))
    reportPrintFailure(destination_, cause);
  else
    handOn(pdf, title, nullptr);
}

void PdfJobSink::printReport(const PrintedReport& report) {
  std::string pdf, cause, title = printJobTitleUtf8();
  if (!writeReportPdf(report, paper_, title, pdf, cause)) {
    reportPrintFailure(destination_, cause);
    return;
  }
  handOn(pdf, title, &report);
}

void PdfJobSink::handOn(const std::string& pdf, const std::string& title,
                        const PrintedReport* report) {
  std::string cause;
  if (!deliver(pdf, title, report, cause)) reportPrintFailure(destination_, cause);
}

void PdfJobSink::abandonJob() {
  job_.clear();
  // clear() alone would keep the capacity of the largest job so far.
  job_.shrink_to_fit();
}
