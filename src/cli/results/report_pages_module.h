#pragma once
// The report's pages from the page printer's module, loaded when a report
// is made: the other commands never map cairo, Pango or HarfBuzz.

#include <memory>
#include <string>

#include "platform/modules/module_entries.h"
#include "platform/page_printer/paper.h"
#include "platform/page_printer/report_pages.h"

// The pages of one PDF, its bytes handed to write; nullptr and why (the
// module's file and its package, or the library it lacks) in cause when
// the module cannot be loaded.
std::unique_ptr<ReportPages> openReportPages(Paper paper, const std::string& title,
                                             const std::string& author,
                                             const PdfBytesWriter& write, std::string& cause);
