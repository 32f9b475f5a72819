/*
 * Draws the scores of the unsaved result over the whole screen and asks whether to save them; any
 * other status gets only the no-data notice.
 */
#include "store/save_results_dialog.h"

#include "model/questionnaire.h"
#include "model/test_record.h"
#include "platform/screen/console.h"
#include "platform/text/cp866.h"
#include "store/save_current_result.h"
#include "tui/draw_box.h"
#include "tui/menu_bar.h"
#include "tui/no_data_notice.h"
#include "tui/question_box.h"
#include "tui/screen_attributes.h"

void saveResultsDialog() {
  // A restored result is already in the file and is never written again.
  if (CurrentTest.status != ResultStatus::Unsaved) {
    showNoDataNotice();
    return;
  }
  drawBox(1, 1, 80, 25, 0x10, 0x1A, kBoxDouble);
  drawBox(20, 6, 53, 18, 0x70, 0x7C, kBoxShadow);
  gotoxy(28, 6);
  textattr(0x30);
  cputs(" Значения стенов "_cp866);
  textattr(0x70);
  for (int i = 0; i < kScaleCount; ++i) {
    // Every second row from 8 on, so the box's bottom at row 18 limits how many scales fit.
    gotoxy(23, 8 + 2 * i);
    cprintf("%2u. %-17s : %3d", static_cast<unsigned>(i + 1), scaleNames[i], CurrentTest.scores[i]);
  }
  textattr(kHintAttr);
  gotoxy(6, 3);
  cprintf("Ф.И.О. : %s"_cp866, CurrentTest.personName->c_str());
  gotoxy(5, 23);
  textcolor(11);
  cputs("Сохранить результаты в файле ?"_cp866);
  // Any choice but Да leaves the result Unsaved; a failed save reports itself, so the return value
  // is not needed.
  if (menuBar(kYesNo, 2, {.column = 40, .normalAttr = 0x1B, .selectedAttr = 0x5B}) == kYes)
    saveCurrentResult();
}
