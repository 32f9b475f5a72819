#include "tui/notice_box.h"

#include <cstring>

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
}  // namespace

void drawNotice(const char* text) {
  const int width = static_cast<int>(std::strlen(text)) + 4;
  const int left = kCentreColumn - width / 2;
  drawBox(left, 11, left + width - 1, 15, 0x40, 0x4E, kBoxShadow);
  gotoxy(left + 2, 13);
  textattr(0xCF);
  cputs(text);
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
