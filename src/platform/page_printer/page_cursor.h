#pragma once
// Where the next thing goes on a report's page, and the turn to a new sheet
// with its header (the group's name, where one is given) and its footer:
// the program's name and version and the page's number within its part (a
// person's report, the group's pages), "Страница 1 из 2".

#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>

#include "platform/page_printer/paper.h"

class PageCursor {
 public:
  PageCursor(cairo_t* cr, Paper paper);

  cairo_t* cr() const { return cr_; }
  double left() const { return left_; }
  double width() const { return width_; }
  double y() const { return y_; }
  void advance(double pt) { y_ += pt; }
  // Room left above the footer, in points.
  double room() const { return bottom_ - y_; }
  // Where a page's text starts and ends, in points from the sheet's top.
  double top() const { return top_; }
  double bottom() const { return bottom_; }
  // Pages finished so far.
  int pages() const { return pages_; }

  // The line over every page; none when empty.
  void setHeader(const std::string& header) { header_ = header; }

  // The next page starts a part of pages numbered from 1; pages is how many
  // it holds, 0 while that is not known.
  void beginPart(int pages = 0);
  // How many pages the part holds, once known; before its first page ends.
  void setPartPages(int pages) { partPages_ = pages; }

  // Draws a laid-out text with its top left corner at x on the cursor's
  // line, and moves the cursor past it and gapAfter more.
  void place(PangoLayout* layout, double x, double gapAfter = 0);

  // A thin rule at the cursor from x, width long, in a grey of level (0
  // black, 1 white).
  void rule(double x, double width, double level) const;

  // Starts a page whose footer names version; a page already started is
  // finished first.
  void startPage(const std::string& version);
  // The footer, and the sheet out; nothing when no page is started.
  void finishPage();

 private:
  cairo_t* cr_;
  double pageHeight_;
  double left_, width_, top_, bottom_;
  double y_ = 0;
  int pages_ = 0;
  int partPage_ = 0, partPages_ = 0;
  bool open_ = false;
  std::string version_, header_;
};
