// Fuzz target for the ESC/P page renderer: any stream must be laid out
// without reading past it, with every character and dot inside the sheet's
// printable area, images that hold exactly their dots, and no more pages,
// characters on a page or images than the limits. Short streams go on to
// the PDF writer too.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/page_printer/escp_renderer.h"
#include "platform/page_printer/pdf_writer.h"

namespace {
constexpr size_t kPdfUpTo = 4096;  // cairo is slow: only short streams are drawn

void check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Paper paper = data[0] & 1 ? Paper::Letter : Paper::A4;  // the first byte chooses the sheet
  std::span<const uint8_t> stream(data + 1, size - 1);
  RenderedJob job = renderEscpJob(stream, paper);
  PaperGeometry sheet = paperGeometry(paper);
  check(job.pages.size() <= kMaxPages);
  check(job.pages.size() <= stream.size());
  size_t marks = 0, images = 0;
  for (const PrintedPage& page : job.pages) {
    check(page.chars.size() <= kMaxPageChars);
    images += page.images.size();
    for (const PrintedChar& c : page.chars) {
      check(c.x >= 0 && c.x + c.width <= sheet.printableWidth);
      check(c.y >= 0 && c.y + kBandUnits <= sheet.printableHeight);
    }
    for (const BitImage& image : page.images) {
      check(image.columns > 0 && image.bands > 0);
      check(image.bytes.size() == static_cast<size_t>(image.columns) * image.bands);
      check(image.x >= 0 && image.x + image.columns * image.columnUnits <= sheet.printableWidth);
      check(image.y >= 0 && image.y + image.bands * kBandUnits <= sheet.printableHeight);
    }
    marks += page.chars.size();
    for (const BitImage& image : page.images) marks += image.bytes.size();
  }
  check(marks <= stream.size());  // every mark comes from a byte of its own
  check(images <= kMaxImages);

  if (size <= kPdfUpTo && !job.pages.empty()) {
    std::string pdf, error;
    check(writePdf(job.pages, paper, "fuzz", pdf, error) && pdf.starts_with("%PDF-"));
  }
  return 0;
}
