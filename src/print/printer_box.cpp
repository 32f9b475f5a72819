/*
 * Draws a two-line box on the text screen and puts back the cells it covered, which the caller
 * keeps between the two calls.
 */
#include "print/printer_box.h"

#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/keys.h"
#include "platform/screen/console.h"
#include "tui/draw_box.h"

namespace {
// Two columns and one row beyond the box, for its shadow: 45 x 5 cells of two bytes, 450 in all.
constexpr int kSaveLeft = 19, kSaveTop = 12, kSaveRight = 63, kSaveBottom = 16;
static_assert(PrinterBoxSave().size() ==
              (kSaveRight - kSaveLeft + 1) * (kSaveBottom - kSaveTop + 1) * 2);
}  // namespace

void drawPrinterBox(PrinterBoxSave& saved, const char* title, int titleColumn, const char* hint) {
  gettext(kSaveLeft, kSaveTop, kSaveRight, kSaveBottom, saved.data());
  drawBox(19, 12, 61, 15, 0x40, 0x4F, kBoxShadow);
  textattr(0xCF);
  gotoxy(titleColumn, 13);
  cputs(title);
  cputs("\r\n");
  gotoxy(21, 14);
  textattr(0x4E);
  cputs(hint);
}

void removePrinterBox(const PrinterBoxSave& saved) {
  window(1, 1, 80, 25);
  puttext(kSaveLeft, kSaveTop, kSaveRight, kSaveBottom, saved.data());
}

bool escPressed() {
  // Stops at the first Esc, so keys typed after it stay queued.
  while (bioskey(1))
    if (bioskey(0) == keys::biosCode(keys::Esc)) return true;
  return false;
}
