#include "platform/terminal/size_notice.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/text/utf8.h"

namespace {

std::string size(int cols, int rows) {
  return std::to_string(cols) + "x" + std::to_string(rows);
}

std::string utf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) appendUtf8(out, c);
  return out;
}

// The sentence in lines of at most width characters, broken at spaces; a
// word wider than that is cut. A terminal writing past its right edge with
// autowrap off puts every further character into the last column, which
// would turn "80x25" into a lone "5".
std::vector<std::u32string> wrapped(const std::string& sentence, int width) {
  std::vector<std::u32string> lines;
  std::u32string text = utf8ToU32(sentence), line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(U' ', at);
    if (end == std::u32string::npos) end = text.size();
    std::u32string word = text.substr(at, end - at).substr(0, width);
    at = end + 1;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? U"" : U" ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

bool tooSmall(int cols, int rows) {
  return (cols > 0 && cols < kNeededCols) || (rows > 0 && rows < kNeededRows);
}

std::string renderResizeRequest(int cols, int rows) {
  return "\x1b[8;" + std::to_string(std::max(rows, kNeededRows)) + ';' +
         std::to_string(std::max(cols, kNeededCols)) + 't';
}

std::string renderSizeNotice(int cols, int rows) {
  std::string has = size(cols, rows), needs = size(kNeededCols, kNeededRows);
  // An unknown width (0) is taken as wide enough for each sentence.
  int width = cols > 0 ? cols : 80;
  std::vector<std::u32string> lines =
      wrapped("Окно терминала " + has + ", а нужно не меньше " + needs, width);
  for (std::u32string& line :
       wrapped("The terminal is " + has + "; the program needs at least " + needs, width))
    lines.push_back(std::move(line));
  // Too few rows for both: the Russian first.
  lines.resize(std::min<size_t>(lines.size(), std::max(rows, 1)));
  std::string out = "\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J";
  int count = static_cast<int>(lines.size());
  int top = std::max(1, (rows - count) / 2 + 1);
  for (int i = 0; i < count; ++i) {
    int col = std::max(1, (cols - static_cast<int>(lines[i].size())) / 2 + 1);
    out += "\x1b[" + std::to_string(top + i) + ';' + std::to_string(col) + 'H';
    out += utf8(lines[i]);
  }
  return out;
}
