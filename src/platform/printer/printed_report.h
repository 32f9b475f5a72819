#pragma once
// One person's result as a report page shows it, before anything is laid
// out: plain data, every text in UTF-8. The print operation fills it from the
// result in hand (or a command from a record of the results file); a printer
// that lays out pages of its own (a PDF, a browser page) draws it in its own
// type, and a printer that takes bytes never sees it.
//
// The chart is described as the screen draws it, in the screen's 640x480
// pixel coordinates (origin top left, y downwards, edges inclusive), its
// colours as VGA palette indices (platform/graphics/vga_palette.h) and its
// fills as indices of kFillPatterns (platform/graphics/fill_patterns.h), so a
// page can redraw it as vectors at any size and it reads as the screen's.

#include <cstdint>
#include <string>
#include <vector>

// The part of the report a print job asks for.
enum class ReportPart : uint8_t {
  Whole,  // the person, the scores, the chart and the interpretation
  Chart,  // the person, the scores and the chart
  Text,   // the person, the scores and the interpretation
};

struct ReportScale {
  std::string name;      // "Природа"
  int score = 0;         // 0..8
  bool leading = false;  // holds the highest score (several do in a tie)
};

// A straight line of the chart: its axes and tick marks.
struct ChartLine {
  int x1, y1, x2, y2;
  uint8_t colour;
};

// Text of the chart in its 8x8 font cells, placed by its top left corner:
// the tick numbers, and the legend's two lines with the scale names under
// the columns, spaced for that font (a page in type of its own can set the
// scales' names under the columns instead).
struct ChartLabel {
  enum Kind : uint8_t { Tick, Legend };
  Kind kind;
  int x, y;
  uint8_t colour;
  std::string text;
};

// The front face of one block of a column, edges inclusive. Its top and
// side faces recede ReportChart::depth pixels to the right and upwards,
// outlined and not filled.
struct ChartBlock {
  int left, top, right, bottom;
};

// One scale's column: blocks stacked from the axis, bottom first, one per
// score point (a score of 0 is a single flat slab on the axis). A group's
// chart has one block of the mean's height.
struct ChartColumn {
  int scale = 0;
  double value = 0;  // the score (a group's mean) the column shows
  std::vector<ChartBlock> blocks;
  uint8_t fillPattern = 0;  // index into kFillPatterns; pattern bits in fillColour
  uint8_t fillColour = 0;   // the zero bits are the background
};

struct ReportChart {
  int width = 640, height = 480;
  uint8_t background = 0;
  uint8_t outlineColour = 0;  // of every block and its faces
  int depth = 0;              // of every block's top and side faces
  int axisY = 0;              // the columns' base line
  int pointHeight = 0;        // pixels per score point
  std::vector<ChartLine> lines;
  std::vector<ChartLabel> labels;
  std::vector<ChartColumn> columns;  // in scale order
};

// The interpretation of one leading scale: its heading lines and its
// paragraphs, each a run of the file's lines joined by spaces.
struct ReportSection {
  int scale = 0;
  std::vector<std::string> heading;
  std::vector<std::string> paragraphs;
};

struct PrintedReport {
  std::string programTitle;    // the program as its title screen names it
  std::string programVersion;  // "Vectorium 0.1.0", for the footer
  std::string personName;
  std::string testDate;             // dd.mm.yyyy; a day the calendar lacks as stored
  std::string sex;                  // "мужской", "женский", or empty when not chosen
  std::vector<ReportScale> scales;  // the five, in scale order
  std::string chartTitle;
  ReportChart chart;
  // The section of every leading scale, in scale order; empty when the
  // interpretation file cannot be read, and textMissing then says why.
  std::vector<ReportSection> sections;
  std::string textMissing;
  // What a reader of the report is told of reading it: what work each
  // scale stands for (one line a scale, in scale order), then notes on the
  // scores, the chart's colours and what the result is not.
  std::vector<std::string> scaleKinds;
  std::vector<std::string> readingNotes;
  ReportPart part = ReportPart::Whole;
};
