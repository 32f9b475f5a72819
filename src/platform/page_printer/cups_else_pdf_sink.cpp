/*
 * The first call settles which sink is used and later calls return that one. The name found is
 * only tested, as CupsSink takes an empty queue for the default destination.
 */
#include "platform/page_printer/cups_else_pdf_sink.h"

#include "platform/page_printer/cups_default.h"
#include "platform/page_printer/cups_sink.h"
#include "platform/page_printer/pdf_folder_sink.h"

PrinterSink& CupsElsePdfSink::chosen() {
  if (!sink_) {
    if (cupsDefaultPrinter(kAskWait))
      sink_ = std::make_unique<CupsSink>("", paper_, CupsSink::kAnswerWait, layout_);
    else
      sink_ = std::make_unique<PdfFolderSink>(folder_, paper_, layout_);
  }
  return *sink_;
}
