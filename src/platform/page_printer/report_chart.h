#pragma once
// A result's chart drawn on a page as vectors, from the screen's own
// description of it: its columns in their colours and fill patterns on the
// paper's white, each column's value over it, the scales' names under the
// columns in the page's type, the axes and scale marks in ink.

#include <cairo.h>

#include <string>
#include <vector>

#include "platform/printer/printed_report.h"

// How a column's value is written over it.
enum class ChartValues { Whole, OneDecimal };

// Draws chart widthPt wide with its top left corner at (x, y) and returns
// the height it takes, names included. names are the scales', in scale order.
double drawReportChart(cairo_t* cr, const ReportChart& chart, const std::vector<std::string>& names,
                       double x, double y, double widthPt, ChartValues values);
