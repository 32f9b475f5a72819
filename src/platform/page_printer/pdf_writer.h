#pragma once
// Laid-out pages as a PDF: text as real text in a monospaced font with
// Cyrillic, so it can be searched and copied, and each bit image as one
// 1-bit image at its physical size, drawn without smoothing.

#include <string>
#include <vector>

#include "platform/page_printer/paper.h"
#include "platform/page_printer/printed_page.h"

// The PDF's bytes in pdf; false and why in error when it cannot be made.
bool writePdf(const std::vector<PrintedPage>& pages, Paper paper, const std::string& title,
              std::string& pdf, std::string& error);
