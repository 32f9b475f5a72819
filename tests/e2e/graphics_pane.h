#pragma once
// What a pane must show while the program is in graphics mode: the chart
// drawn with Unicode block symbols in colour, its words as text in their
// colours where the chart puts them, and no text of the screen it covers.

#include <string>

#include "colour_depths.h"
#include "terminal_cells.h"

// Empty when the pane shows such a chart, with the bottom row left free and
// `name` (UTF-8) on the name line; otherwise what is wrong with it. Cells
// are taken as 10x20 pixels, as a pane that does not say gets them.
std::string notAChartInSymbols(const TermScreen& seen, Depth depth, const std::string& name);
