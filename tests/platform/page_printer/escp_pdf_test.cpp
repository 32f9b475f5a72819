// The ESC/P renderer's styles and line ends as they come out on the PDF,
// measured with the user's tools: each bit of ESC ! by itself, a line as
// wide as the paper takes, and the underline under every character of its
// run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/page_printer/escp_renderer.h"
#include "platform/page_printer/pdf_writer.h"
#include "support/pdf_probe.h"
#include "support/temp_dir.h"

namespace {

using std::string;

string esc(const string& rest) {
  return "\x1b" + rest;
}
string masterSelect(int n) {
  return esc("!") + static_cast<char>(n);
}

class EscpPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!pdfToolsPresent()) GTEST_SKIP() << "poppler-utils is not installed (make deps)";
  }
  // The stream laid out and written as a PDF file; its path.
  string pdfOf(const string& stream, Paper paper = Paper::A4) {
    RenderedJob job =
        renderEscpJob({reinterpret_cast<const uint8_t*>(stream.data()), stream.size()}, paper);
    string pdf, error;
    EXPECT_TRUE(writePdf(job.pages, paper, "test", pdf, error)) << error;
    string path = "job" + std::to_string(++pdfs_) + ".pdf";
    writeFile(path, pdf);
    return path;
  }

 private:
  int pdfs_ = 0;
};

// Ten characters in the style ESC ! n selects: their pitch from the word's
// box, bold from the face, the underline from the dots under the last of
// them.
struct StyleCase {
  const char* name;
  int n;
  double pitchPt;
  bool bold, underlined;
};

void PrintTo(const StyleCase& c, std::ostream* os) {
  *os << c.name;
}

const StyleCase kStyleCases[] = {
    {"Nothing", 0x00, 7.2, false, false},
    {"Elite", 0x01, 6.0, false, false},
    {"Condensed", 0x04, 4.2, false, false},
    {"CondensedElite", 0x05, 3.6, false, false},
    {"Emphasized", 0x08, 7.2, true, false},
    {"DoubleStrike", 0x10, 7.2, true, false},
    {"DoubleWidth", 0x20, 14.4, false, false},
    {"Underline", 0x80, 7.2, false, true},
    {"EliteDoubleWidthEmphasizedUnderlined", 0xA9, 12.0, true, true},
};

class EscpStyles : public EscpPdf, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(EscpStyles, EachBitOfMasterSelectSetsItsOwnStyle) {
  const StyleCase& c = GetParam();
  const string text = "::::::::::";
  const string pdf = pdfOf(masterSelect(c.n) + text + masterSelect(0) + "\r\n");
  auto pages = pdfWords(pdf);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 1u);
  const PdfWord& w = pages[0][0];
  EXPECT_EQ(w.text, text);
  EXPECT_NEAR(w.xMax - w.xMin, 10 * c.pitchPt, 0.05) << "pitch";
  std::vector<string> bold = pdfBoldText(pdf);
  EXPECT_EQ(!bold.empty(), c.bold) << "bold";

  // Under the last character: a row of dots across its whole cell but a
  // sliver at either side, which no glyph of the colon has.
  PdfRaster page = pdfRaster(pdf, 288);
  ASSERT_GT(page.width, 0) << "not rasterised";
  const double cellLeft = w.xMax - c.pitchPt;
  const int left = static_cast<int>((cellLeft + 0.1 * c.pitchPt) * page.dotsPerPt);
  const int right = static_cast<int>((w.xMax - 0.1 * c.pitchPt) * page.dotsPerPt);
  bool lineUnder = false;
  for (int y = static_cast<int>(w.yMin * page.dotsPerPt);
       y <= static_cast<int>((w.yMax + 2) * page.dotsPerPt) && !lineUnder; ++y) {
    bool whole = true;
    for (int x = left; x <= right && whole; ++x) whole = page.inkAt(x, y);
    lineUnder = whole;
  }
  EXPECT_EQ(lineUnder, c.underlined) << "underline under the last character";
}

INSTANTIATE_TEST_SUITE_P(Bits, EscpStyles, ::testing::ValuesIn(kStyleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// As many characters as the printable width (the sheet less 1/8 inch at
// either side) takes stay on one line; one more goes on at the next.
struct WidthCase {
  const char* name;
  Paper paper;
  int n;    // ESC ! n: the pitch
  int fit;  // characters the width takes
  double pitchPt;
};

void PrintTo(const WidthCase& c, std::ostream* os) {
  *os << c.name;
}

const WidthCase kWidthCases[] = {
    // A4: 8.27 - 0.25 inch.
    {"A4Pica", Paper::A4, 0x00, 80, 7.2},
    {"A4Elite", Paper::A4, 0x01, 96, 6.0},
    {"A4Condensed", Paper::A4, 0x04, 137, 4.2},
    // Letter: 8.5 - 0.25 inch, exactly 99 characters of elite.
    {"LetterPica", Paper::Letter, 0x00, 82, 7.2},
    {"LetterElite", Paper::Letter, 0x01, 99, 6.0},
    {"LetterCondensed", Paper::Letter, 0x04, 141, 4.2},
};

class EscpLineWidth : public EscpPdf, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(EscpLineWidth, AFullLineStaysOneAndOneCharacterMoreWraps) {
  const WidthCase& c = GetParam();
  string line;
  for (int i = 0; i <= c.fit; ++i) line += static_cast<char>('0' + i % 10);
  const string full = line.substr(0, c.fit);

  auto one = pdfWords(pdfOf(masterSelect(c.n) + full, c.paper));
  ASSERT_EQ(one.size(), 1u);
  ASSERT_EQ(one[0].size(), 1u) << "the full line was broken";
  EXPECT_EQ(one[0][0].text, full);
  EXPECT_NEAR(one[0][0].xMin, 9, 0.05) << "from the left edge of the printable area";
  EXPECT_NEAR(one[0][0].xMax - one[0][0].xMin, c.fit * c.pitchPt, 0.1);

  auto two = pdfWords(pdfOf(masterSelect(c.n) + line, c.paper));
  ASSERT_EQ(two.size(), 1u);
  ASSERT_EQ(two[0].size(), 2u) << "one character more did not wrap";
  EXPECT_EQ(two[0][0].text, full);
  EXPECT_EQ(two[0][1].text, line.substr(c.fit));
  EXPECT_NEAR(two[0][1].xMin, two[0][0].xMin, 0.05) << "the next line starts at the margin";
  EXPECT_NEAR(two[0][1].yMin - two[0][0].yMin, 12, 0.05) << "one line of 1/6 inch down";
}

INSTANTIATE_TEST_SUITE_P(Papers, EscpLineWidth, ::testing::ValuesIn(kWidthCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
