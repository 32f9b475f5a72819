#include "platform/page_printer/paper.h"

#include <cmath>

#include "platform/page_printer/printed_page.h"

namespace {
// Where the head can print: 1/8 inch in from each side, so eighty columns of
// pica fit across A4, and 1/4 inch from the top and the bottom.
constexpr double kSideMarginPt = 9;
constexpr double kTopMarginPt = 18;

PaperGeometry sheet(double widthPt, double heightPt) {
  double printableW = widthPt - 2 * kSideMarginPt, printableH = heightPt - 2 * kTopMarginPt;
  return {widthPt,
          heightPt,
          kSideMarginPt,
          kTopMarginPt,
          static_cast<int>(std::floor(printableW * kUnitsPerInchX / 72)),
          static_cast<int>(std::floor(printableH * kUnitsPerInchY / 72))};
}
}  // namespace

PaperGeometry paperGeometry(Paper paper) {
  if (paper == Paper::Letter) return sheet(612, 792);
  return sheet(210 / 25.4 * 72, 297 / 25.4 * 72);
}

std::optional<Paper> parsePaper(std::string_view name) {
  if (name == "a4" || name == "A4") return Paper::A4;
  if (name == "letter" || name == "Letter") return Paper::Letter;
  return std::nullopt;
}
