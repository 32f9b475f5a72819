/*
 * Opens the PDF page maker through an entry looked up in a loadable module, and turns a failed
 * load into a message for the user.
 */
#include "cli/results/report_pages_module.h"

#include "platform/modules/module_loader.h"

std::unique_ptr<ReportPages> openReportPages(Paper paper, const std::string& title,
                                             const std::string& author,
                                             const PdfBytesWriter& write, std::string& cause) {
  // The cast is unchecked, so OpenReportPagesEntry must match the module's function exactly. The
  // paper size crosses as an int.
  auto open = reinterpret_cast<OpenReportPagesEntry>(
      moduleEntry(kPagePrinterModuleFile, kOpenReportPagesEntry, cause));
  if (!open) {
    cause = missingModuleText(cause);
    return nullptr;
  }
  return std::unique_ptr<ReportPages>(open(static_cast<int>(paper), title, author, write));
}
