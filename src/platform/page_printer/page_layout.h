#pragma once
// How a page printer lays out a result; the command line chooses it, the
// page printer's sinks follow it.

enum class PageLayout {
  Report,     // a report page set in type, with the chart as vectors
  DotMatrix,  // the dot-matrix printout, dot for dot
};
