/*
 * Keeps the writing position on a sheet and turns sheets over. startPage sets the position at the
 * top margin and draws the header; finishPage draws the footer and emits the sheet, and does
 * nothing unless a page is open. Both beginPart and startPage call it first, so only the last page
 * needs an explicit finish. Drawing that changes the colour here ends by setting black.
 */
#include "platform/page_printer/page_cursor.h"

#include "platform/page_printer/page_text.h"

namespace {
constexpr double kSideMarginPt = 56;  // about 2 cm
constexpr double kTopMarginPt = 48;
constexpr double kBottomMarginPt = 62;  // the footer stands in it
constexpr double kFooterSize = 9.5;
// Puts the header's top at 48 - 26 = 22 points from the sheet's edge.
constexpr double kHeaderAbovePt = 26;  // the header's top over the text's
}  // namespace

PageCursor::PageCursor(cairo_t* cr, Paper paper) : cr_(cr) {
  PaperGeometry sheet = paperGeometry(paper);
  pageHeight_ = sheet.heightPt;
  left_ = kSideMarginPt;
  width_ = sheet.widthPt - 2 * kSideMarginPt;
  top_ = kTopMarginPt;
  bottom_ = sheet.heightPt - kBottomMarginPt;
}

void PageCursor::place(PangoLayout* layout, double x, double gapAfter) {
  showLayout(cr_, layout, x, y_);
  y_ += layoutHeight(layout) + gapAfter;
}

void PageCursor::rule(double x, double width, double level) const {
  cairo_set_source_rgb(cr_, level, level, level);
  cairo_set_line_width(cr_, 0.6);
  cairo_move_to(cr_, x, y_);
  cairo_line_to(cr_, x + width, y_);
  cairo_stroke(cr_);
  cairo_set_source_rgb(cr_, 0, 0, 0);
}

void PageCursor::beginPart(int pages) {
  // Must precede the reset, because the footer of the open page prints the old part's number and
  // total.
  finishPage();
  partPage_ = 0;
  partPages_ = pages;
}

void PageCursor::startPage(const std::string& version) {
  // Runs before version_ is replaced, so the previous page keeps its own version in the footer.
  finishPage();
  open_ = true;
  version_ = version;
  ++partPage_;
  y_ = top_;
  if (header_.empty()) return;
  cairo_set_source_rgb(cr_, 0.35, 0.35, 0.35);
  TextLayout header = layoutText(cr_, header_, {.face = Face::Sans, .size = kFooterSize}, width_);
  pango_layout_set_ellipsize(header.get(), PANGO_ELLIPSIZE_END);
  showLayout(cr_, header.get(), left_, top_ - kHeaderAbovePt);
  cairo_set_source_rgb(cr_, 0, 0, 0);
}

void PageCursor::finishPage() {
  if (!open_) return;
  // The footer text starts 62 - 22 = 40 points above the sheet's bottom edge, with its rule 5
  // points higher.
  const double footerY = pageHeight_ - kBottomMarginPt + 22;
  cairo_set_source_rgb(cr_, 0.35, 0.35, 0.35);
  cairo_set_line_width(cr_, 0.5);
  cairo_move_to(cr_, left_, footerY - 5);
  cairo_line_to(cr_, left_ + width_, footerY - 5);
  cairo_stroke(cr_);
  TextLayout name = sharedLayout(cr_, version_, {.face = Face::Sans, .size = kFooterSize}, 0);
  showLayout(cr_, name.get(), left_, footerY);
  std::string numberText = "Страница " + std::to_string(partPage_);
  // A total of 0 means not known, and the number then stands alone.
  if (partPages_ > 0) numberText += " из " + std::to_string(partPages_);
  TextLayout number = sharedLayout(cr_, numberText, {.face = Face::Sans, .size = kFooterSize}, 0);
  showLayout(cr_, number.get(), left_ + width_ - layoutWidth(number.get()), footerY);
  cairo_show_page(cr_);
  cairo_set_source_rgb(cr_, 0, 0, 0);
  ++pages_;
  open_ = false;
}
