// The program's own printer streams, made by Печать, rendered to PDF and read
// back with the user's tools: the interpretation job as real text at 10 cpi
// and 6 lpi under a bold heading, the chart job as one image dot for dot.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/test_record.h"
#include "platform/graphics/graphics.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/keys.h"
#include "platform/page_printer/escp_renderer.h"
#include "platform/page_printer/pdf_writer.h"
#include "platform/printer/printer.h"
#include "platform/text/cp866.h"
#include "platform/text/utf8.h"
#include "platform/time/delay.h"
#include "print/print_results.h"
#include "results/interpretation_text.h"
#include "support/pc_test.h"
#include "support/pdf_probe.h"
#include "support/temp_dir.h"

namespace {

using std::string;

// Keeps each job's bytes apart, as a PDF destination gets them.
class JobRecorder : public PrinterSink {
 public:
  explicit JobRecorder(std::vector<string>& jobs) : jobs_(jobs) {}
  uint8_t status() override { return kPrinterNotBusy | kPrinterSelected; }
  bool write(uint8_t byte) override {
    open_ += static_cast<char>(byte);
    return true;
  }
  void closeJob() override { jobs_.push_back(std::exchange(open_, {})); }
  void abandonJob() override { open_.clear(); }

 private:
  std::vector<string>& jobs_;
  string open_;
};

// Where the printable area starts on the sheet, and a character's pitch and
// a line's height at 10 cpi and 6 lpi, in points.
constexpr double kLeftPt = 9, kTopPt = 18, kPicaPt = 7.2, kLinePt = 12;

class ProgramStreamsPdf : public PcTest {
 protected:
  void SetUp() override {
    if (!pdfToolsPresent()) GTEST_SKIP() << "poppler-utils is not installed (make deps)";
    PcTest::SetUp();
    setInstantDelay(true);
    CurrentTest.status = ResultStatus::Loaded;
    CurrentTest.personName = "Сидорова Мария Петровна"_cp866;
    CurrentTest.scores = {3, 2, 8, 4, 3};  // Человек leads
    std::filesystem::copy_file(INTERPRETATION_FILE, "kvttolk.dat");
    installPrinterSink(std::make_unique<JobRecorder>(jobs));
  }
  void TearDown() override {
    installPrinterSink(nullptr);
    setInstantDelay(false);
    PcTest::TearDown();
  }

  // The menu item chosen, the keys of the operation, then the main menu's wait.
  void print(std::initializer_list<KeyEvent> keys) {
    host.press(keys);
    printResults();
    host.press(keys::Enter);
    getch();
  }

  string pdfOf(const string& job) {
    RenderedJob pages =
        renderEscpJob({reinterpret_cast<const uint8_t*>(job.data()), job.size()}, Paper::A4);
    string pdf, error;
    EXPECT_TRUE(writePdf(pages.pages, Paper::A4, "test", pdf, error)) << error;
    string path = (dir.path() / ("job" + std::to_string(++pdfs) + ".pdf")).string();
    writeFile(path, pdf);
    return path;
  }

  TempDir dir;
  std::vector<string> jobs;
  int pdfs = 0;
};

// The section's lines as the program prints them, in UTF-8.
std::vector<string> leadingSection() {
  std::vector<string> lines;
  int count = loadInterpretation();
  for (int i = 0; i < count; ++i) lines.push_back(utf8(Interpretation.lineTable[i]));
  releaseInterpretation();
  return lines;
}

std::vector<string> words(const string& line) {
  std::istringstream in(line);
  std::vector<string> out;
  for (string w; in >> w;) out.push_back(w);
  return out;
}

TEST_F(ProgramStreamsPdf, InterpretationJobIsTextAtTenCpiAndSixLpiUnderABoldName) {
  std::vector<string> section = leadingSection();
  ASSERT_GT(section.size(), 5u);
  print({keys::Down, keys::Enter});
  ASSERT_EQ(jobs.size(), 1u);
  string pdf = pdfOf(jobs[0]);

  // The stream's lines as on paper: two feeds, the heading, two feeds, the
  // section indented by six columns.
  std::vector<string> paper = {"", "", "      ФИО: Сидорова Мария Петровна", ""};
  for (const string& line : section) paper.push_back("      " + line);

  // Each word stands where its column and line put it, a pica wide a letter.
  std::vector<std::u32string> cells;
  for (const string& line : paper) cells.push_back(utf8ToU32(line));
  auto pages = pdfWords(pdf);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_FALSE(pages[0].empty());
  const double top = pages[0][0].yMin;
  for (const PdfWord& w : pages[0]) {
    double line = (w.yMin - top) / kLinePt + 2;
    double column = (w.xMin - kLeftPt) / kPicaPt;
    ASSERT_NEAR(line, std::round(line), 0.01) << w.text;
    ASSERT_NEAR(column, std::round(column), 0.01) << w.text;
    std::u32string word = utf8ToU32(w.text);
    const std::u32string& cellsOfLine = cells.at(static_cast<size_t>(std::lround(line)));
    EXPECT_EQ(cellsOfLine.substr(static_cast<size_t>(std::lround(column)), word.size()), word)
        << w.text << " at line " << line << ", column " << column;
    EXPECT_NEAR(w.xMax - w.xMin, kPicaPt * static_cast<double>(word.size()), 0.05) << w.text;
  }
  size_t expectedWords = 0;
  for (const string& line : paper) expectedWords += words(line).size();
  EXPECT_EQ(pages[0].size(), expectedWords);
  EXPECT_NEAR(top, kTopPt + 2 * kLinePt, kLinePt / 2) << "two feeds above the heading";

  // The text copied out is the section, word for word, line for line.
  std::istringstream text(pdfText(pdf));
  std::vector<std::vector<string>> copied, printed;
  for (string line; std::getline(text, line);)
    if (!words(line).empty()) copied.push_back(words(line));
  for (const string& line : paper)
    if (!words(line).empty()) printed.push_back(words(line));
  EXPECT_EQ(copied, printed);

  std::vector<string> bold = pdfBoldText(pdf);
  string boldText;
  for (const string& b : bold) boldText += b;
  EXPECT_EQ(words(boldText), words("ФИО: Сидорова Мария Петровна"));
}

TEST_F(ProgramStreamsPdf, ChartJobIsOneImageOfTheChartsPixelsAtItsPhysicalSize) {
  std::vector<bool> pixels;
  host.press(keys::Enter).then([&] {
    for (int y = 0; y < 344; ++y)
      for (int x = 0; x < 640; ++x) pixels.push_back(getpixel(x, y) != 0);
  });
  print({keys::Enter});
  ASSERT_EQ(jobs.size(), 1u);
  ASSERT_EQ(pixels.size(), 640u * 344);

  std::vector<PdfImage> images = pdfImages(pdfOf(jobs[0]));
  ASSERT_EQ(images.size(), 1u);
  const PdfImage& chart = images[0];
  EXPECT_EQ(chart.width, 640);
  EXPECT_EQ(chart.height, 344);
  EXPECT_EQ(chart.bitsPerComponent, 1);
  EXPECT_FALSE(chart.interpolated) << "dots stay dots";
  // 640 dots at 120 per inch across, 344 rows at 72 per inch down.
  EXPECT_EQ(chart.xPpi, 120);
  EXPECT_EQ(chart.yPpi, 72);
  ASSERT_EQ(chart.dots.size(), pixels.size());
  size_t wrong = 0, lit = 0;
  for (size_t i = 0; i < pixels.size(); ++i) {
    wrong += chart.dots[i] != pixels[i];
    lit += pixels[i];
  }
  EXPECT_EQ(wrong, 0u);
  EXPECT_GT(lit, 1000u) << "the chart has ink";
}

}  // namespace
