#pragma once
// An 8-pin ESC/P printer on paper: the bytes of a job laid out as the pages
// it would print, text in CP866 and bit images dot for dot.
//
// Every byte of the stream is outside input. The renderer reads each byte at
// most once and never past the end, a command cut off by the end is dropped,
// and the pages it keeps are bounded by the stream's length and kMaxPages.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/page_printer/paper.h"
#include "platform/page_printer/printed_page.h"

inline constexpr size_t kMaxPages = 1000;

struct RenderedJob {
  std::vector<PrintedPage> pages;
  bool cutShort = false;  // the stream had more than kMaxPages pages
};

// From the printer's state at power-on: pica (10 characters per inch), 1/6
// inch line spacing, at the top of a page.
RenderedJob renderEscpJob(std::span<const uint8_t> job, Paper paper);
