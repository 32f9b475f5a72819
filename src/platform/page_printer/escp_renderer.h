#pragma once
// An 8-pin ESC/P printer on paper: the bytes of a job laid out as the pages
// it would print, text in CP866 and bit images dot for dot.
//
// Every byte of the stream is outside input. The renderer reads each byte at
// most once and never past the end, a command cut off by the end is dropped,
// and what it keeps is bounded by the stream's length and by the limits
// below, which also bound the work of drawing it.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/page_printer/paper.h"
#include "platform/page_printer/printed_page.h"

// Far more than any real job: a stream that reaches one is laid out up to
// there and marked cut short.
inline constexpr size_t kMaxPages = 1000;
// Characters on one page, struck over each other as often as a stream likes.
inline constexpr size_t kMaxPageChars = 1 << 16;
// Bit images of the whole job (a raster sent band under band is one).
inline constexpr size_t kMaxImages = 4096;

struct RenderedJob {
  std::vector<PrintedPage> pages;
  bool cutShort = false;  // the stream went on past a limit
};

// From the printer's state at power-on: pica (10 characters per inch), 1/6
// inch line spacing, at the top of a page.
RenderedJob renderEscpJob(std::span<const uint8_t> job, Paper paper);
// Jobs one after another, each from a new sheet and the state at power-on,
// within the limits together.
RenderedJob renderEscpJobs(std::span<const std::span<const uint8_t>> jobs, Paper paper);
