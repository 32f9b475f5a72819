/*
 * Runs the poppler command line tools on a PDF and turns what they print, or the image files they
 * write, into strings and structs. Text queries take a tool's output from run() and pick it apart
 * with regular expressions or streams. Pictures are written into a ToolFolder, read back as PBM or
 * PPM, and removed with the folder on return. The queries look at no exit status, so a tool that
 * fails shows only as an empty or short result.
 */
#include "support/pdf_probe.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>

namespace {

// Returns what the command writes to stdout; empty also when the shell could not be started.
std::string run(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  pclose(p);
  return out;
}

// Single quotes keep the shell from splitting or expanding a path; s must hold no single quote
// itself.
std::string quoted(const std::string& s) {
  return "'" + s + "'";
}

std::string unescapeXml(std::string s) {
  // The ampersand comes last, so that "&amp;lt;" ends as the text "&lt;" and not as "<".
  for (auto [from, to] : {std::pair{"&lt;", "<"},
                          {"&gt;", ">"},
                          {"&quot;", "\""},
                          {"&apos;", "'"},
                          {"&#39;", "'"},
                          {"&#34;", "\""},
                          {"&amp;", "&"}}) {
    for (size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, strlen(from), to);
  }
  return s;
}

// A P4 bitmap: true for each 1 bit. A width or height of 0 is taken from
// the file; any other must be the file's.
std::vector<bool> readPbm(const std::string& path, int& width, int& height) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int w = 0, h = 0;
  in >> magic >> w >> h;
  // One whitespace byte ends the header; the packed rows start right after it.
  in.get();
  std::vector<bool> dots;
  // A missing file leaves magic empty and ends here too, with width and height as the caller set
  // them.
  if (magic != "P4" || (width && w != width) || (height && h != height)) return dots;
  width = w;
  height = h;
  // Each row is padded to a whole byte and its leftmost dot is the highest bit: for w = 10 a row
  // takes 2 bytes, and x = 10 would already be in the next row, while x = 9 is bit 6 of the second
  // byte.
  int rowBytes = (w + 7) / 8;
  std::vector<char> row(static_cast<size_t>(rowBytes));
  for (int y = 0; y < h && in.read(row.data(), rowBytes); ++y)
    for (int x = 0; x < w; ++x)
      dots.push_back((static_cast<uint8_t>(row[x / 8]) >> (7 - x % 8)) & 1);
  return dots;
}

// The rows of the table a tool prints under a heading and its rule.
std::vector<std::string> tableRows(const std::string& command) {
  std::istringstream table(run(command));
  std::vector<std::string> rows;
  std::string line;
  std::getline(table, line);
  std::getline(table, line);
  while (std::getline(table, line)) rows.push_back(line);
  return rows;
}

// A folder of its own for the tools' files, gone with the object.
struct ToolFolder {
  ToolFolder() {
    // mkdtemp writes the folder's real name over the XXXXXX in place; an empty path tells callers
    // that no folder was made.
    path = (std::filesystem::temp_directory_path() / "pdf-probe-XXXXXX").string();
    if (!mkdtemp(path.data())) path.clear();
  }
  ~ToolFolder() {
    // The error_code form reports a failed removal without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

}  // namespace

bool pdfToolsPresent() {
  return std::system(
             "pdftotext -v >/dev/null 2>&1 && pdfimages -v >/dev/null 2>&1 && "
             "pdftohtml -v >/dev/null 2>&1") == 0;
}

std::vector<std::vector<PdfWord>> pdfWords(const std::string& pdf) {
  std::vector<std::vector<PdfWord>> pages;
  std::istringstream xml(run("pdftotext -bbox " + quoted(pdf) + " -"));
  static const std::regex word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*)</word>)re");
  for (std::string line; std::getline(xml, line);) {
    // A page without words still gets its empty entry, so index 0 stays page 1.
    if (line.find("<page ") != std::string::npos) pages.emplace_back();
    std::smatch m;
    if (!pages.empty() && std::regex_search(line, m, word))
      pages.back().push_back(
          {unescapeXml(m[5]), std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
  }
  return pages;
}

std::string pdfText(const std::string& pdf) {
  return run("pdftotext -enc UTF-8 " + quoted(pdf) + " -");
}

std::string pdfLayoutText(const std::string& pdf, int page) {
  std::string pages;
  // Page 3 gives " -f 3 -l 3"; 0 leaves the range out and takes the whole document.
  if (page > 0) pages = " -f " + std::to_string(page) + " -l " + std::to_string(page);
  return run("pdftotext -layout -enc UTF-8" + pages + " " + quoted(pdf) + " -");
}

std::string singleSpaced(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A word divided at a line's end (a soft hyphen there) read whole.
    if (text.compare(i, 3, "\u00AD\n") == 0) {
      // The soft hyphen is two bytes in UTF-8 and the line end a third; this and the loop's ++i
      // step over all three.
      i += 2;
      continue;
    }
    const char c = text[i];
    bool space = c == ' ' || c == '\n' || c == '\f';
    // Drops leading blanks and all but the first of a run; one blank may remain at the end.
    if (space && (out.empty() || out.back() == ' ')) continue;
    out += space ? ' ' : c;
  }
  return out;
}

std::vector<std::string> pdfBoldText(const std::string& pdf) {
  std::vector<std::string> bold;
  std::string xml = run("pdftohtml -xml -i -q -stdout " + quoted(pdf));
  // This regex hides the function run from here on, so the tool has to be called before it. The
  // lazy group keeps two bold runs on one line apart.
  static const std::regex run(R"re(<b>(.*?)</b>)re");
  for (std::sregex_iterator it(xml.begin(), xml.end(), run), end; it != end; ++it)
    bold.push_back(unescapeXml((*it)[1]));
  return bold;
}

std::vector<std::vector<PdfTextRun>> pdfTextRuns(const std::string& pdf) {
  // Zoom 1 keeps positions and sizes in points instead of the tool's enlarged default.
  const std::string xml = run("pdftohtml -xml -i -q -zoom 1 -stdout " + quoted(pdf));
  // A font's name without the subset's tag, "PTSerif" of "ABCDEF+PTSerif".
  std::map<std::string, std::pair<std::string, double>> fonts;
  static const std::regex fontspec(R"re(<fontspec id="(\d+)" size="([\d.]+)" family="([^"]*)")re");
  // Fonts are gathered from the whole output first, since a run names its font only by id.
  for (std::sregex_iterator it(xml.begin(), xml.end(), fontspec), end; it != end; ++it) {
    std::string family = (*it)[3];
    // Without a '+', find gives npos, npos + 1 wraps to 0 and the whole name is kept.
    fonts[(*it)[1]] = {family.substr(family.find('+') + 1), std::stod((*it)[2])};
  }
  std::vector<std::vector<PdfTextRun>> pages;
  static const std::regex item(
      R"re(<page number=|<text top="([\d.-]+)"[^>]*font="(\d+)"[^>]*>(.*?)</text>)re");
  static const std::regex tags("<[^>]*>");
  for (std::sregex_iterator it(xml.begin(), xml.end(), item), end; it != end; ++it) {
    // Only the text alternative of the pattern has groups, so an unmatched first group means a new
    // page.
    if (!(*it)[1].matched) {
      pages.emplace_back();
      continue;
    }
    if (pages.empty()) continue;
    const auto& font = fonts[(*it)[2]];
    // Tags are stripped before unescaping; the other way round, a literal "<" in the text could be
    // taken for a tag.
    pages.back().push_back({unescapeXml(std::regex_replace(std::string((*it)[3]), tags, "")),
                            font.first, font.second, std::stod((*it)[1])});
  }
  return pages;
}

// The value of one of pdfinfo's lines.
std::string pdfInfo(const std::string& pdf, const std::string& field) {
  std::istringstream info(run("pdfinfo " + quoted(pdf)));
  for (std::string line; std::getline(info, line);)
    if (line.starts_with(field + ":")) {
      // The search starts past the colon, so the padding before the value is skipped. A field with
      // no value and an absent field both give an empty string.
      size_t value = line.find_first_not_of(' ', field.size() + 1);
      return value == std::string::npos ? "" : line.substr(value);
    }
  return {};
}

std::string pdfPageSize(const std::string& pdf) {
  std::string size = pdfInfo(pdf, "Page size");
  // "612 x 792 pts (letter)" becomes "612 x 792"; without " pts" the string stays whole.
  return size.substr(0, size.find(" pts"));
}

std::string pdfTitle(const std::string& pdf) {
  return pdfInfo(pdf, "Title");
}

std::vector<PdfImage> pdfImages(const std::string& pdf) {
  std::vector<PdfImage> images;
  for (const std::string& line : tableRows("pdfimages -list " + quoted(pdf))) {
    std::istringstream f(line);
    PdfImage image{};
    int num = 0, comp = 0;
    std::string color, enc, interp, object, generation;
    // Columns are read in the order pdfimages prints them; a row that does not fit is left out.
    if (!(f >> image.page >> num >> image.type >> image.width >> image.height >> color >> comp >>
          image.bitsPerComponent >> enc >> interp >> object >> generation >> image.xPpi >>
          image.yPpi))
      continue;
    image.interpolated = interp == "yes";
    images.push_back(image);
  }
  // Each image as a bitmap: pdfimages writes 1-bit images as PBM, 1 for ink.
  ToolFolder dir;
  if (dir.path.empty()) return images;
  run("pdfimages " + quoted(pdf) + " " + quoted(dir.path + "/img"));
  for (size_t i = 0; i < images.size(); ++i) {
    char name[32];
    // Files are numbered from 000 in list order, so images[7] looks for img-007.pbm. The listed
    // width and height must match the bitmap's, or dots stays empty.
    std::snprintf(name, sizeof name, "/img-%03zu.pbm", i);
    images[i].dots = readPbm(dir.path + name, images[i].width, images[i].height);
  }
  return images;
}

PdfRaster pdfRaster(const std::string& pdf, int dpi) {
  PdfRaster raster;
  ToolFolder dir;
  if (dir.path.empty()) return raster;
  run("pdftoppm -mono -singlefile -r " + std::to_string(dpi) + " " + quoted(pdf) + " " +
      quoted(dir.path + "/page"));
  // The raster's zero width and height let readPbm fill them from the file; -singlefile keeps a
  // page number out of its name.
  raster.dots = readPbm(dir.path + "/page.pbm", raster.width, raster.height);
  // A point is 1/72 inch, so 144 dpi gives 2 dots per point.
  raster.dotsPerPt = dpi / 72.0;
  return raster;
}

std::string pdfAuthor(const std::string& pdf) {
  return pdfInfo(pdf, "Author");
}

int pdfPageCount(const std::string& pdf) {
  std::string pages = pdfInfo(pdf, "Pages");
  // stoi would throw on an empty string, so a PDF that pdfinfo cannot read counts as 0 pages.
  return pages.empty() ? 0 : std::stoi(pages);
}

std::vector<PdfFont> pdfFonts(const std::string& pdf) {
  std::vector<PdfFont> fonts;
  // A type may hold spaces, as "CID TrueType" does, so its group is lazy and the columns after it
  // fix where it ends.
  static const std::regex row(
      R"re((\S+)\s+(.+?)\s+(\S+)\s+(yes|no)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+\s*)re");
  for (const std::string& line : tableRows("pdffonts " + quoted(pdf))) {
    std::smatch m;
    if (std::regex_match(line, m, row)) fonts.push_back({m[1], m[2], m[4] == "yes", m[5] == "yes"});
  }
  return fonts;
}

PdfColourPage pdfColourPage(const std::string& pdf, int page, int dpi) {
  PdfColourPage raster;
  ToolFolder dir;
  if (dir.path.empty()) return raster;
  std::string n = std::to_string(page);
  run("pdftoppm -aa no -aaVector no -r " + std::to_string(dpi) + " -f " + n + " -l " + n +
      " -singlefile " + quoted(pdf) + " " + quoted(dir.path + "/page"));
  std::ifstream in(dir.path + "/page.ppm", std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> raster.width >> raster.height >> maxValue;
  in.get();
  // Returns a fresh object, so no half-read size gets out. A maximum of 255 means one byte per
  // channel, three per pixel.
  if (magic != "P6" || maxValue != 255) return {};
  raster.rgb.resize(static_cast<size_t>(raster.width) * raster.height * 3);
  in.read(reinterpret_cast<char*>(raster.rgb.data()),
          static_cast<std::streamsize>(raster.rgb.size()));
  return raster;
}
