#include "tui/notice_box.h"

#include <cstring>

#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "tui/draw_box.h"
#include "tui/screen_attributes.h"

namespace {
// Boxes stand around this column, the no-data notice's (25..51) among them.
constexpr int kCentreColumn = 38;
}  // namespace

void showNotice(const char* text) {
  const int width = static_cast<int>(std::strlen(text)) + 4;
  const int left = kCentreColumn - width / 2;
  textattr(kHintAttr);
  gotoxy(5, 23);
  cputs("Нажмите любую клавишу ..."_cp866);
  drawBox(left, 11, left + width - 1, 15, 0x40, 0x4E, kBoxShadow);
  gotoxy(left + 2, 13);
  textattr(0xCF);
  cputs(text);
  getch();
}
