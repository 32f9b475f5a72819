#include "tui/notice_box.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard/keyboard.h"
#include "platform/screen/console.h"
#include "platform/text/cp866.h"
#include "tui/draw_box.h"
#include "tui/screen_attributes.h"

namespace {
// Boxes stand around this column, the no-data notice's (25..51) among them.
constexpr int kCentreColumn = 38;
// The hint row of the blue screen, between the columns of its double frame.
constexpr int kHintRow = 23, kHintFirstColumn = 2, kHintLastColumn = 79;
constexpr uint8_t kBlueScreenAttr = 0x10;
// The longest line a box holds about the centre column.
constexpr size_t kNoticeLineMax = 72;
}  // namespace

std::string noticeLines(const std::string& text, size_t maxLines) {
  std::string lines;
  size_t at = text.find_first_not_of(' ');
  for (size_t count = 1; at != std::string::npos; ++count) {
    size_t end = std::min(text.size(), at + kNoticeLineMax);
    if (end < text.size()) {
      const size_t space = text.rfind(' ', end);
      if (space != std::string::npos && space > at) end = space;
    }
    if (count == maxLines && text.find_first_not_of(' ', end) != std::string::npos) {
      lines.append(text, at, std::min(end - at, kNoticeLineMax - 3));
      return lines + "...";
    }
    lines.append(text, at, end - at);
    at = text.find_first_not_of(' ', end);
    if (at != std::string::npos) lines += '\n';
  }
  return lines;
}

void drawNotice(const char* text) {
  std::vector<std::string_view> lines;
  for (std::string_view rest = text;;) {
    const size_t end = rest.find('\n');
    lines.push_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  size_t longest = 0;
  for (std::string_view line : lines) longest = std::max(longest, line.size());
  const int width = static_cast<int>(longest) + 4;
  // A box too wide to stand around the column starts at the screen's edge.
  const int left = std::max(1, kCentreColumn - width / 2);
  const int count = static_cast<int>(lines.size());
  drawBox(left, 11, left + width - 1, 14 + count, 0x40, 0x4E, kBoxShadow);
  textattr(0xCF);
  for (int i = 0; i < count; ++i) {
    gotoxy(left + 2, 13 + i);
    cputs(std::string(lines[static_cast<size_t>(i)]).c_str());
  }
}

void showNotice(const char* text) {
  // The whole hint line inside the frame, so nothing of an earlier, longer
  // hint shows after this one.
  textattr(kBlueScreenAttr);
  gotoxy(kHintFirstColumn, kHintRow);
  for (int column = kHintFirstColumn; column <= kHintLastColumn; ++column) putch(' ');
  textattr(kHintAttr);
  gotoxy(5, kHintRow);
  cputs("Нажмите любую клавишу ..."_cp866);
  drawNotice(text);
  getch();
}
