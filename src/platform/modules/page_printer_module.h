#pragma once
// The sinks of pdf:DIR and cups:QUEUE, from the page printer's module, loaded
// at the first job to one of them.

#include <memory>
#include <string>

#include "platform/printer/printer.h"

// paper is the page printer's Paper as a number, layout its PageLayout.
// While the module cannot be loaded, each job fails with the cause (the file
// or library missing), said as any failed job is.
std::unique_ptr<PrinterSink> openPagePrinterSink(const std::string& destination, int paper,
                                                 int layout);
