#pragma once
// Text on a report page, set by Pango over cairo: the faces the report uses
// and a paragraph laid out in a width, so the pages measure before they draw.

#include <cairo.h>
#include <pango/pangocairo.h>

#include <functional>
#include <memory>
#include <string>

// The report's faces: a serif for reading text, a sans for the rest; each
// falls back to DejaVu where the PT faces are not installed.
enum class Face { Serif, Sans, SansBold };

struct LayoutUnref {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using TextLayout = std::unique_ptr<PangoLayout, LayoutUnref>;

struct TextStyle {
  Face face = Face::Sans;
  double size = 10;  // points
  PangoAlignment align = PANGO_ALIGN_LEFT;
  bool justify = false;
  double firstLineIndent = 0;  // points
};

// text (UTF-8, or Pango markup when markup) laid out widthPt wide; a width
// of 0 or less sets it on one line.
TextLayout layoutText(cairo_t* cr, const std::string& text, const TextStyle& style, double widthPt,
                      bool markup = false);

// As layoutText, for a text that comes again on other pages (a heading, a
// label, the interpretation): laid out once for the drawing and kept with
// it. The layout is shared and must not be changed.
TextLayout sharedLayout(cairo_t* cr, const std::string& text, const TextStyle& style,
                        double widthPt, bool markup = false);
// The same for the text that set makes of text (its typography, its line
// breaks), made only the first time.
TextLayout sharedLayout(cairo_t* cr, const std::string& text, const TextStyle& style,
                        double widthPt, const std::function<std::string(const std::string&)>& set);

// The laid-out height and width, in points.
double layoutHeight(PangoLayout* layout);
double layoutWidth(PangoLayout* layout);

// Draws the layout with its top left corner at (x, y).
void showLayout(cairo_t* cr, PangoLayout* layout, double x, double y);

// A number as Russian text writes it, "3,47": printf's format, a decimal comma.
std::string decimalText(double value, const char* format);

// text with the characters markup gives a meaning escaped.
std::string escapedMarkup(const std::string& text);
