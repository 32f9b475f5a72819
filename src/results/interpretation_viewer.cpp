/*
 * Shows the interpretation text in a boxed window and scrolls it by key. One number, n, holds the
 * whole position: the index of the line on the window's bottom row. Page moves change n and
 * repaint every row, while one-line moves shift the window a row and write only the line that came
 * into view.
 */
#include "results/interpretation_viewer.h"

#include <algorithm>
#include <string>

#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/keys.h"
#include "platform/screen/console.h"
#include "platform/text/cp866.h"
#include "results/interpretation_text.h"
#include "tui/draw_box.h"
#include "tui/notice_box.h"
#include "tui/screen_attributes.h"

namespace {

constexpr int kRows = 16;
constexpr int kTopBottomLine = kRows - 1;  // n with the first line on row 1

void writeLine(int row, int line) {
  gotoxy(1, row);
  cputs(Interpretation.lineTable[line]);
}

}  // namespace

void paintInterpretationPage(int n) {
  clrscr();
  for (int row = 1; row <= kRows; ++row) {
    int line = n - kRows + row;
    if (line >= 0 && line < Interpretation.lineCount) writeLine(row, line);
  }
}

void viewInterpretation() {
  std::string why;
  Interpretation.lineCount = loadInterpretation(&why);
  if (Interpretation.lineCount == 0) {
    // Nothing to show is said, with the file and why, rather than nothing
    // happening at all.
    showNotice(
        ("Толкование не показано !\n"_cp866 + noticeLines(utf8ToCp866Lossy(why), 4)).c_str());
    return;
  }

  textattr(kHintAttr);
  gotoxy(5, 24);
  cprintf("ESC - для выхода  %c %c PgUp PgDn Home End  -  для перелистывания текста"_cp866, 0x18,
          0x19);
  drawBox(5, 4, 75, 21, 0x30, 0x3C, kBoxShadow);
  // Rows 5 to 20 make the 16 of kRows; from here gotoxy and clrscr work within this window.
  window(7, 5, 74, 20);
  textattr(0x30);

  const int last = Interpretation.lineCount - 1;
  int n = kTopBottomLine;
  paintInterpretationPage(n);
  for (;;) {
    int key = getch();
    if (key == ascii::Esc) break;
    // An extended key arrives as 0 followed by its scan code, which the switch reads.
    if (key != 0) continue;  // other ordinary keys do nothing
    switch (getch()) {
      case scan::Home:
        if (n != kTopBottomLine) {
          n = kTopBottomLine;
          paintInterpretationPage(n);
        }
        break;
      case scan::Up:
        if (n - 1 >= kTopBottomLine) {
          --n;
          gotoxy(1, 1);
          insline();
          writeLine(1, n - kTopBottomLine);
        }
        break;
      case scan::PgUp:
        if (n != kTopBottomLine) {
          n = std::max(n - kRows, kTopBottomLine);
          paintInterpretationPage(n);
        }
        break;
      case scan::End:
        if (n != last) {
          n = last;
          paintInterpretationPage(n);
        }
        break;
      case scan::Down:
        if (n + 1 < Interpretation.lineCount) {
          ++n;
          gotoxy(1, 1);
          delline();
          writeLine(kRows, n);
        }
        break;
      case scan::PgDn:
        if (n != last) {
          // The last page may overlap the one before: with 40 lines, n goes 15, 31, 39.
          n = std::min(n + kRows, last);
          paintInterpretationPage(n);
        }
        break;
      default:
        break;
    }
  }
  window(1, 1, 80, 25);
}
