/*
 * Reads the program's 80x25 text and attribute dumps into a ModelScreen, and compares a terminal's
 * screen with such a model. Text and attributes come from two files that may still be growing, so
 * a short one yields nothing and the caller can try again. The comparison turns a model attribute
 * into the style expected at the given colour depth and describes the cells that differ.
 */
#include "text_screen_model.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/utf8.h"

namespace {

// A file that cannot be opened gives no lines, which readCapture treats as not complete.
std::vector<std::string> readLines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string utf8(char32_t c) {
  std::string out;
  appendUtf8(out, c);
  return out;
}

}  // namespace

std::optional<ModelScreen> readCapture(const std::filesystem::path& txt) {
  std::vector<std::string> text = readLines(txt);
  std::filesystem::path attrPath = txt;
  std::vector<std::string> attrs = readLines(attrPath.replace_extension(".attr"));
  if (text.size() < 25 || attrs.size() < 25) return std::nullopt;
  ModelScreen screen;
  for (int row = 1; row <= 25; ++row) {
    std::u32string chars = utf8ToU32(text[row - 1]);
    std::vector<int> bytes;
    const std::string& line = attrs[row - 1];
    // Digits are taken in pairs and anything else is stepped over: "1F 07" gives 31 and 7. The
    // inner ++i skips the low digit, so that it does not start a pair of its own.
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      int hi = hexDigit(line[i]), lo = hexDigit(line[i + 1]);
      if (hi < 0 || lo < 0) continue;
      bytes.push_back(hi * 16 + lo);
      ++i;
    }
    if (chars.size() < 80 || bytes.size() < 80) return std::nullopt;
    for (int col = 1; col <= 80; ++col)
      screen.at(col, row) = {chars[col - 1], static_cast<uint8_t>(bytes[col - 1])};
  }
  return screen;
}

// Newest means greatest in path order, not by file time, so the numbers need equal width: 0010
// sorts after 0009.
std::optional<std::filesystem::path> newestCapture(const std::filesystem::path& dir) {
  std::optional<std::filesystem::path> newest;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".txt" && (!newest || entry.path() > *newest))
      newest = entry.path();
  return newest;
}

namespace {

// The cell the terminal shows looks as wanted: a blank shows no foreground,
// only its background, blink and other attributes (reverse would show one).
bool looksAlike(const TermCell& seen, const ModelScreen::Cell& want, const TermStyle& style) {
  // A no-break space counts as blank, so it matches a plain space.
  auto blank = [](char32_t c) { return c == U' ' || c == U'\u00A0'; };
  if (blank(seen.ch) && blank(want.ch))
    return want.anyAttr || (seen.style.bg == style.bg && seen.style.blink == style.blink &&
                            seen.style.other == style.other);
  return seen.ch == want.ch && (want.anyAttr || seen.style == style);
}

}  // namespace

std::string differences(const TermScreen& seen, const ModelScreen& want, Depth depth, int left,
                        int top) {
  std::ostringstream out;
  int count = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const ModelScreen::Cell& w = want.at(col, row);
      // The seen screen must hold at least 80 + left columns and 25 + top rows, as at() checks no
      // bounds.
      const TermCell& s = seen.at(col + left, row + top);
      if (w.any) continue;
      TermStyle style = expectedStyle(w.attr, depth);
      if (looksAlike(s, w, style)) continue;
      // Every difference is counted, but only the first eight are described.
      if (++count <= 8) {
        char attr[8];
        std::snprintf(attr, sizeof attr, "%02X", w.attr);
        std::string wanted = w.anyAttr ? std::string("in any colour")
                                       : std::string(attr) + " (" + style.describe() + ")";
        out << "  (" << col + left << "," << row + top << "): want '" << utf8(w.ch) << "' "
            << wanted << ", seen '" << utf8(s.ch) << "' (" << s.style.describe() << ")\n";
      }
    }
  }
  if (count == 0) return {};
  return std::to_string(count) + " cells differ:\n" + out.str();
}
