#include "platform/terminal/size_notice.h"

#include <algorithm>
#include <string_view>

namespace {

struct NoticeLine {
  std::string_view text;
  int width;  // in characters
};

constexpr NoticeLine kNotice[] = {
    {"Увеличьте окно терминала до 80x25", 33},
    {"Enlarge the terminal window to 80x25", 36},
};

}  // namespace

bool tooSmall(int cols, int rows) {
  return (cols > 0 && cols < kNeededCols) || (rows > 0 && rows < kNeededRows);
}

std::string renderSizeNotice(int cols, int rows) {
  std::string out = "\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J";
  int lines = std::min<int>(std::size(kNotice), std::max(rows, 1));
  int top = std::max(1, (rows - lines) / 2 + 1);
  for (int i = 0; i < lines; ++i) {
    // Autowrap is off: a line wider than the window is cut at its edge.
    int col = std::max(1, (cols - kNotice[i].width) / 2 + 1);
    out += "\x1b[" + std::to_string(top + i) + ';' + std::to_string(col) + 'H';
    out += kNotice[i].text;
  }
  return out;
}
