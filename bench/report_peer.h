#pragma once
// The report benchmark's peer: a plain program over Pango and cairo that
// sets the same pages as the report, person after person, from the same
// data, with none of the report's own code: each text laid out where it is
// drawn, each paragraph hyphenated by libhyphen and justified, a page turned
// where the next line does not fit, the roster at thirty lines a page.

#include <cstddef>
#include <functional>

#include "platform/printer/printed_report.h"

// The PDF of count persons, the report of each made by report(i), its bytes
// handed to write; the pages it took.
int peerReport(size_t count, const std::function<PrintedReport(size_t)>& report,
               const std::function<void(const unsigned char*, size_t)>& write);
