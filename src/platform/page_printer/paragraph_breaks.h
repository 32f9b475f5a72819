#pragma once
// The lines of a justified paragraph chosen for the paragraph as a whole,
// not line by line: of all the ways to break it at its spaces and its soft
// hyphens, the one whose lines are stretched the least and most evenly, a
// divided word counting against its line. Pango fills each line as full as
// it can and leaves the next one to stretch; this spreads the room over the
// lines instead, so that no line is loose.

#include <cairo.h>

#include <string>

#include "platform/page_printer/page_text.h"

// text (UTF-8, soft hyphens where its words may be divided) with every
// space and soft hyphen but the chosen breaks made unbreakable, laid out in
// style widthPt wide; text as it is where no choice fits.
std::string evenlyBroken(cairo_t* cr, const std::string& text, const TextStyle& style,
                         double widthPt);
