// The breaks chosen for the paragraphs of the shipped text, set as the
// report sets them: every paragraph is set on the lines chosen for it, none
// left to Pango's own line by line breaking for a measure that was off.

#include "platform/page_printer/paragraph_breaks.h"

#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include <string>

#include "model/test_record.h"
#include "platform/page_printer/typography.h"
#include "print/result_report.h"
#include "support/shipped_interpretation.h"

namespace {

using std::string;

constexpr const char* kSoftHyphen = "\u00AD";
constexpr const char* kWordJoiner = "\u2060";

// The lines a paragraph was given: one more than the places it may still
// break at (spaces, soft hyphens, hyphens between letters not joined).
int chosenLines(const string& set) {
  int lines = 1;
  for (size_t i = 0; i < set.size(); ++i) {
    const bool hyphen = set[i] == '-' && set.compare(i + 1, 3, kWordJoiner) != 0 && i > 0 &&
                        static_cast<unsigned char>(set[i - 1]) >= 0x80 && i + 1 < set.size() &&
                        static_cast<unsigned char>(set[i + 1]) >= 0x80;
    lines += set[i] == ' ' || set.compare(i, 2, kSoftHyphen) == 0 || hyphen;
  }
  return lines;
}

TEST(ParagraphBreaks, EveryParagraphOfTheShippedTextIsSetOnTheLinesChosen) {
  TestRecord test{};
  test.status = ResultStatus::Loaded;
  test.scores = {4, 4, 4, 4, 4};  // every scale leads: every section
  const PrintedReport report = resultReport(test, shippedInterpretation(), ReportPart::Whole);

  cairo_surface_t* surface = cairo_pdf_surface_create(nullptr, 595, 842);
  cairo_t* cr = cairo_create(surface);
  // As the report sets its paragraphs on an A4 page.
  const double width = 595.28 - 2 * 56;
  const TextStyle style{
      .face = Face::Serif, .size = 10.5, .justify = true, .firstLineIndent = 15.75};
  int paragraphs = 0, lines = 0;
  for (const ReportSection& section : report.sections)
    for (const string& raw : section.paragraphs) {
      const string set = evenlyBroken(cr, hyphenated(typographic(raw)), style, width);
      TextLayout laid = layoutText(cr, set, style, width);
      EXPECT_EQ(pango_layout_get_line_count(laid.get()), chosenLines(set)) << set;
      ++paragraphs;
      lines += chosenLines(set);
    }
  EXPECT_EQ(paragraphs, 20) << "the shipped text's paragraphs";
  EXPECT_GT(lines, 60);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace
