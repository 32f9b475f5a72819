/*
 * Stands between an unsaved result and an action that would replace it, and turns the user's
 * choice into a code the caller acts on. The screen under the box is put back before the choice is
 * carried out.
 */
#include "store/unsaved_results_guard.h"

#include <array>

#include "model/recovery_file.h"
#include "model/test_record.h"
#include "platform/screen/console.h"
#include "platform/text/cp866.h"
#include "store/save_current_result.h"
#include "tui/draw_box.h"
#include "tui/menu_bar.h"

namespace {
const char* const kGuardItems[] = {"Не записывать"_cp866, "  Записать  "_cp866};
enum { kDrop = 1, kWrite = 2 };
// The box (23,10)-(57,15) and its shadow.
constexpr int kLeft = 23, kTop = 10, kRight = 59, kBottom = 16;
}  // namespace

int confirmUnsavedResults() {
  // Two bytes per cell, character and attribute: 37 by 7 cells take 518 bytes.
  std::array<uint8_t, (kRight - kLeft + 1) * (kBottom - kTop + 1) * 2> saved;
  gettext(kLeft, kTop, kRight, kBottom, saved.data());
  drawBox(23, 10, 57, 15, 0x40, 0x4F, kBoxShadow);
  window(25, 11, 55, 14);
  textattr(0xCE);
  cputs("       В Н И М А Н И Е !\r\n"_cp866);
  textattr(0x4E);
  // The line fills the window's width, so CR LF leaves row 3 blank.
  cputs("Текущая информация не сохранена\r\n"_cp866);
  int choice = menuBar(kGuardItems, 2, {.column = 2, .normalAttr = 0x40, .selectedAttr = 0x70});
  // Back to the full screen, since callers position their text by whole-screen coordinates.
  window(1, 1, 80, 25);
  puttext(kLeft, kTop, kRight, kBottom, saved.data());

  if (choice == 0) return kGuardCancelled;
  if (choice == kWrite) return saveCurrentResult() ? kGuardGoOn : kGuardSaveFailed;
  settleUnsavedResult();  // Не записывать, and F1 likewise
  return kGuardGoOn;
}
