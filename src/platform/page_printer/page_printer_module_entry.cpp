// The page printer module's entry point, which the program finds by name.

#include <type_traits>

#include "platform/modules/module_entries.h"
#include "platform/page_printer/cups_else_pdf_sink.h"
#include "platform/page_printer/cups_sink.h"
#include "platform/page_printer/pdf_folder_sink.h"
#include "platform/page_printer/report_document.h"
#include "platform/page_printer/report_pages.h"

namespace {

// Two C-linkage factories turn plain arguments into heap objects behind the PrinterSink and
// ReportPages interfaces, so the caller needs only those interfaces. The first picks a sink by the
// destination's prefix; the second wraps a ReportDocument in an adapter that forwards each call to
// it unchanged. Paper and layout cross the boundary as ints and are cast back to their enums
// without a range check.
class DocumentPages : public ReportPages {
 public:
  DocumentPages(Paper paper, const std::string& title, const std::string& author,
                const PdfBytesWriter& write)
      : document_(paper, title, author, write) {}
  void setHeader(const std::string& header) override { document_.setHeader(header); }
  void addReport(const PrintedReport& report) override { document_.addReport(report); }
  void addSummary(const GroupSummary& summary) override { document_.addSummary(summary); }
  bool finish(std::string& error) override { return document_.finish(error); }

 private:
  ReportDocument document_;
};

}  // namespace

// The destination must be a non-null, zero-terminated string. The caller owns the returned sink;
// an unknown prefix gives nullptr.
extern "C" PrinterSink* vectorium_open_page_sink(const char* destination, int paper, int layout) {
  std::string_view dest = destination;
  Paper sheets = static_cast<Paper>(paper);
  PageLayout kind = static_cast<PageLayout>(layout);
  // "pdf:/tmp/out" gives the folder "/tmp/out"; a bare "pdf:" gives an empty one, which the sink
  // takes as the current directory.
  if (dest.starts_with("pdf:")) return new PdfFolderSink(std::string(dest.substr(4)), sheets, kind);
  if (dest.starts_with(kCupsElsePdfDestination))
    return new CupsElsePdfSink(
        std::string(dest.substr(std::string_view(kCupsElsePdfDestination).size())), sheets, kind);
  if (dest.starts_with("cups:"))
    return new CupsSink(std::string(dest.substr(5)), sheets, CupsSink::kAnswerWait, kind);
  return nullptr;
}

// A lookup by name checks no types, so a signature that drifts from the shared entry type must
// stop the build here.
static_assert(std::is_same_v<decltype(&vectorium_open_page_sink), OpenPageSinkEntry>);

extern "C" ReportPages* vectorium_open_report_pages(int paper, const std::string& title,
                                                    const std::string& author,
                                                    const PdfBytesWriter& write) {
  // Ownership passes to the caller.
  return new DocumentPages(static_cast<Paper>(paper), title, author, write);
}

static_assert(std::is_same_v<decltype(&vectorium_open_report_pages), OpenReportPagesEntry>);
