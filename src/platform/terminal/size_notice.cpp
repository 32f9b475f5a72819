#include "platform/terminal/size_notice.h"

#include <algorithm>
#include <string_view>

#include "platform/utf8.h"

namespace {

std::string size(int cols, int rows) {
  return std::to_string(cols) + "x" + std::to_string(rows);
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
  const std::string lines[] = {
      "Окно терминала " + has + ", а нужно не меньше " + needs,
      "The terminal is " + has + "; the program needs at least " + needs,
  };
  std::string out = "\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J";
  int count = std::min<int>(std::size(lines), std::max(rows, 1));
  int top = std::max(1, (rows - count) / 2 + 1);
  for (int i = 0; i < count; ++i) {
    // Autowrap is off: a line wider than the window is cut at its edge.
    int width = static_cast<int>(utf8ToU32(lines[i]).size());
    int col = std::max(1, (cols - width) / 2 + 1);
    out += "\x1b[" + std::to_string(top + i) + ';' + std::to_string(col) + 'H';
    out += lines[i];
  }
  return out;
}
