/*
 * Takes the 20 answers of a paper sheet through a two-row grid, then scores them. An earlier
 * unsaved result is settled first, then the personal data is asked, and only then are the answers
 * cleared and edited in place in CurrentTest. Esc ends the editing and leads to scoring.
 */
#include "survey/answer_sheet.h"

#include "model/scoring.h"
#include "model/test_record.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/keys.h"
#include "platform/screen/console.h"
#include "platform/text/cp866.h"
#include "store/keep_new_result.h"
#include "store/unsaved_results_guard.h"
#include "survey/personal_data.h"
#include "tui/screen_attributes.h"

namespace {

constexpr uint8_t kCellAttr = 0x1B, kCursorAttr = 0x0E, kGridAttr = 0x1F;

void drawCell(int row, int col, uint8_t attr) {
  textattr(attr);
  // Answers lie row after row: row 1, column 3 is element 13, shown at column 36 of screen row 15.
  gotoxy(21 + 5 * col, row == 0 ? 12 : 15);
  cputs(CurrentTest.answers[10 * row + col] == 0 ? " A " : " B ");
}

void drawGrid() {
  textattr(0x1C);
  gotoxy(20, 6);
  cputs("       Т А Б Л И Ц А   О Т В Е Т О В   "_cp866);
  textattr(kHintAttr);
  gotoxy(5, 23);
  cprintf("ESC - для выхода  Пробел - изменение  %c %c %c %c - выбор пункта"_cp866, 0x18, 0x19,
          0x1A, 0x1B);
  textattr(kGridAttr);
  gotoxy(22, 10);
  cputs("1    2    3    4    5    6    7    8    9   10");
  gotoxy(14, 11);
  for (int i = 0; i < 56; ++i) putch(0xC4);
  for (int row = 10; row <= 17; ++row) {
    gotoxy(18, row);
    putch(0xB3);
  }
  gotoxy(18, 11);
  putch(0xC5);
  gotoxy(15, 15);
  cputs("1");
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 10; ++col) drawCell(row, col, kCellAttr);
}

}  // namespace

void enterAnswerSheet() {
  if (CurrentTest.status == ResultStatus::Unsaved && confirmUnsavedResults() != kGuardGoOn) return;
  // Set before the questions, which overwrite the date and name: abandoning them must not leave
  // the old result looking complete.
  CurrentTest.status = ResultStatus::None;
  if (!enterPersonalData()) return;
  CurrentTest.scores.fill(0);
  CurrentTest.answers.fill(0);
  drawGrid();

  int r = 0, c = 0;
  bool flipped = false;
  for (;;) {
    drawCell(r, c, kCursorAttr);
    int code = getch();
    if (code == ascii::Space) {
      uint8_t& answer = CurrentTest.answers[10 * r + c];
      answer = answer == 0 ? 1 : 0;
      // Stays set even if the answer is flipped back.
      flipped = true;
    } else if (code == 0) {
      // An arrow key arrives as 0 and then its scan code. The cell loses its highlight before the
      // cursor moves on.
      drawCell(r, c, kCellAttr);
      code = getch();
      switch (code) {
        case scan::Up:
          if (r == 1) r = 0;
          break;
        case scan::Down:
          if (r == 0) r = 1;
          break;
        case scan::Left:
          if (c > 0)
            --c;
          else
            c = 9, --r;
          break;
        case scan::Right:
          if (c < 9)
            ++c;
          else
            c = 0, ++r;
          break;
        default:
          break;
      }
      // The grid runs as one line of 20 cells whose ends hold.
      if (10 * r + c > 19) r = 1, c = 9;
      // Left from the first cell gives r = -1, c = 9, and returns to (0, 0).
      if (r < 0 || c < 0) r = 0, c = 0;
    }
    if (code == ascii::Esc) break;
  }

  computeScores();
  if (flipped) keepNewResult();
}
