#include "app/no_data_notice.h"

#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "tui/draw_box.h"

void showNoDataNotice() {
  textattr(0x1E);
  gotoxy(5, 23);
  cputs("Нажмите любую клавишу ..."_cp866);
  drawBox(25, 11, 51, 15, 0x40, 0x4E, kBoxShadow);
  gotoxy(27, 13);
  textattr(0xCF);
  cputs("Информация не введена !"_cp866);
  getch();
}
