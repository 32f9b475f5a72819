#pragma once
// A PDF read back the way a user's tools see it, through poppler-utils:
// the words with their boxes, the text, the bold runs and the images.

#include <cstdint>
#include <string>
#include <vector>

struct PdfWord {
  std::string text;               // UTF-8
  double xMin, yMin, xMax, yMax;  // points from the sheet's top left corner
};

struct PdfImage {
  int page;
  int width, height;
  std::string type;  // "stencil", "image", ...
  int bitsPerComponent;
  bool interpolated;
  int xPpi, yPpi;
  std::vector<bool> dots;  // row after row, true where ink is
};

// A page as dots: true where ink is.
struct PdfRaster {
  int width = 0, height = 0;
  double dotsPerPt = 0;
  std::vector<bool> dots;  // row after row
  bool inkAt(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && dots[static_cast<size_t>(y) * width + x];
  }
};

// Whether the tools are installed (make deps installs poppler-utils).
bool pdfToolsPresent();
// Each page's words.
std::vector<std::vector<PdfWord>> pdfWords(const std::string& pdf);
// The text, as pdftotext gives it.
std::string pdfText(const std::string& pdf);
// The text with its lines as they stand on the page (pdftotext -layout);
// one page's, from 1, when page is given.
std::string pdfLayoutText(const std::string& pdf, int page = 0);
// Text with every run of spaces, line ends and form feeds as one space, and
// a word divided at a line's end whole, so a phrase is found wherever
// pdftotext breaks its lines.
std::string singleSpaced(const std::string& text);
// The text set in a bold face, one entry per run.
std::vector<std::string> pdfBoldText(const std::string& pdf);
// A run of text in one font, as pdftohtml finds it.
struct PdfTextRun {
  std::string text;
  std::string family;  // without the subset's tag: "PTSerif"
  double size;         // in points, rounded
  double top;          // in points from the sheet's top
};
// Each page's runs.
std::vector<std::vector<PdfTextRun>> pdfTextRuns(const std::string& pdf);
// The first page's size in points, as pdfinfo says it: "612 x 792".
std::string pdfPageSize(const std::string& pdf);
// The document's title, as pdfinfo says it.
std::string pdfTitle(const std::string& pdf);
// The document's author and its number of pages, as pdfinfo says them.
std::string pdfAuthor(const std::string& pdf);
int pdfPageCount(const std::string& pdf);

struct PdfFont {
  std::string name, type;
  bool embedded, subset;
};
// The fonts, as pdffonts lists them.
std::vector<PdfFont> pdfFonts(const std::string& pdf);

// A page rendered in colour at dpi, as pdftoppm draws it without smoothing:
// width, height and RGB bytes.
struct PdfColourPage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  uint32_t at(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2];
  }
};
PdfColourPage pdfColourPage(const std::string& pdf, int page, int dpi);

// The images with their dots.
std::vector<PdfImage> pdfImages(const std::string& pdf);
// The first page rasterised at dpi dots per inch, ink black on white.
PdfRaster pdfRaster(const std::string& pdf, int dpi);
