#pragma once
// The sheets a job is laid out on, and the part of them a printer reaches.

#include <optional>
#include <string_view>

enum class Paper { A4, Letter };

struct PaperGeometry {
  double widthPt;  // the whole sheet, in points (1/72 inch)
  double heightPt;
  double leftPt;  // the printable area's left and top edge on the sheet
  double topPt;
  int printableWidth;   // in 1/720 inch
  int printableHeight;  // in 1/216 inch
};

PaperGeometry paperGeometry(Paper paper);

// "a4" or "letter"; nothing for any other name.
std::optional<Paper> parsePaper(std::string_view name);
