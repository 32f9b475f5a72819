/*
 * Runs the main screen as a loop: paint the background, show the title box and banner, let the
 * menu bar return a choice, put the covered cells back, then run the chosen screen. The loop ends
 * on Esc or the exit item, but only when no unsaved result is left or the guard agrees to go on.
 * The last choice is carried from round to round, so the bar reopens where it was left. The
 * screens started here share the result in hand through the global CurrentTest.
 */
#include "app/main_program.h"

#include <array>

#include "model/test_record.h"
#include "platform/graphics/graphics.h"
#include "platform/keyboard/keyboard.h"
#include "platform/screen/console.h"
#include "platform/text/cp866.h"
#include "print/job_hand_on.h"
#include "print/print_results.h"
#include "results/interpretation_text.h"
#include "results/interpretation_viewer.h"
#include "results/result_chart.h"
#include "store/recovered_result_offer.h"
#include "store/save_results_dialog.h"
#include "store/saved_results_list.h"
#include "store/unsaved_results_guard.h"
#include "survey/answer_sheet.h"
#include "survey/run_survey.h"
#include "tui/draw_box.h"
#include "tui/list_picker.h"
#include "tui/menu_bar.h"
#include "tui/screen_attributes.h"

// Set just before the survey or the answer sheet starts and cleared as soon as it returns.
bool TestUnderWay = false;

namespace {

// The values are 1-based positions in kMainItems, so both must keep the same order; 0 stays free
// for a menu left without a choice.
enum MainItem {
  kTesting = 1,
  kInterpreter,
  kReading,
  kChart,
  kPrinting,
  kSaving,
  kExit,
};

const char* const kMainItems[] = {
    " Тестирование "_cp866, " Толкователь "_cp866, " Чтение  "_cp866, " График "_cp866,
    " Печать "_cp866,       " Запись "_cp866,      " Выход"_cp866,
};

// runTestingMenu reads 1 as the survey and 2 as the answer sheet, in this order.
const char* const kTestingItems[] = {" Опрос "_cp866, " Бланк "_cp866};

// 17 lines for the 65x17 window of the title box; none fills a row, so CR LF
// between them never leaves an empty row and nothing scrolls.
const char* const kBanner[] = {
    "          ВЕКТОРИУМ ОПРОСНИК"_cp866,
    ""_cp866,
    "      Программа проекта Векториум для профессиональной"_cp866,
    "      ориентации: опрос, оценка, толкование и архив"_cp866,
    ""_cp866,
    "   Данный тест предназначен для оценки профессиональной направ-"_cp866,
    " ленности на основе анализа предпочтения человеком различных по"_cp866,
    " характеру видов деятельности."_cp866,
    "   При опросном тестировании будут представлены различные воз-"_cp866,
    " можности. Постарайтесь отдать предпочтение одной из них."_cp866,
    ""_cp866,
    "   Не теряйте времени на раздумья. Наиболее естественно то реше-"_cp866,
    " ние, которое придет первым в голову."_cp866,
    ""_cp866,
    "   Программа предусматривает печать графика результатов на прин-"_cp866,
    " тере и запись результатов в файл с возможностью последующего"_cp866,
    " восстановления и распечатки."_cp866,
};

// Cells under the title box and its shadow, (6,4)-(76,23).
constexpr int kSaveLeft = 6, kSaveTop = 4, kSaveRight = 76, kSaveBottom = 23;
using TitleSaveArea =
    std::array<uint8_t, (kSaveRight - kSaveLeft + 1) * (kSaveBottom - kSaveTop + 1) * 2>;

// clrscr clears only the current window, in the current colour, so both are set before it.
void drawBackground() {
  textattr(0x30);
  window(1, 1, 80, 25);
  clrscr();
  drawBox(1, 2, 80, 25, 0x10, 0x1A, kBoxDouble);
  gotoxy(4, 24);
  textattr(0x1F);
  // 0x1A and 0x1B are the right and left arrow glyphs of the screen's code page.
  cprintf("ESC - для выхода   %c %c - для выбора пункта меню   Enter - для продолжения"_cp866, 0x1A,
          0x1B);
}

// The window makes each CR LF return to column 8 instead of the screen's edge. The full screen is
// restored at the end because the caller goes on with screen coordinates.
void writeBanner() {
  window(8, 5, 72, 21);
  textattr(0x78);
  for (size_t i = 0; i < std::size(kBanner); ++i) {
    // Goes before each line but the first: a line feed after the last one, on the window's bottom
    // row, would scroll the banner.
    if (i > 0) cputs("\r\n");
    cputs(kBanner[i]);
  }
  window(1, 1, 80, 25);
}

void runTestingMenu() {
  // Under the first menu item; the covered screen is put back.
  int choice = listPicker(kTestingItems, 2,
                          {.left = 4,
                           .top = 2,
                           .bottom = 5,
                           .normalAttr = kMenuListAttr,
                           .selectedAttr = kMenuListBarAttr,
                           .frameAttr = 0x3A,
                           .flags = kBoxShadow | kListSaveScreen});
  // Leaving the list without a choice starts nothing and keeps the flag false.
  TestUnderWay = choice == 1 || choice == 2;
  if (choice == 1) runSurvey();
  if (choice == 2) enterAnswerSheet();
  TestUnderWay = false;
}

// mainProgram deals with 0 and kExit itself, so neither is passed in here.
void runChoice(int choice) {
  switch (choice) {
    case kTesting:
      runTestingMenu();
      break;
    case kInterpreter:
      viewInterpretation();
      releaseInterpretation();  // nothing to release when no file was read
      break;
    case kChart:
      // The key wait holds the chart on the screen; without a chart there is no wait, but graphics
      // mode is closed either way.
      if (drawResultChart()) getch();
      closegraph();
      break;
    case kPrinting:
      printResults();
      break;
    case kReading:
      loadSavedResult();
      break;
    case kSaving:
      saveResultsDialog();
      break;
    default:
      break;
  }
}

}  // namespace

void mainProgram() {
  TextInfo start;
  gettextinfo(&start);
  int lastChoice = 1;

  // A result an earlier run left unsaved is offered back before anything else.
  drawBackground();
  offerRecoveredResult();

  for (;;) {
    drawBackground();
    TitleSaveArea saved;
    // Must come after the background is drawn and before the box covers it. The area is 71 columns
    // by 20 rows at 2 bytes a cell, 2840 bytes.
    gettext(kSaveLeft, kSaveTop, kSaveRight, kSaveBottom, saved.data());
    drawBox(6, 4, 74, 22, 0x70, 0x74, kBoxShadow);
    writeBanner();
    int choice =
        menuBar(kMainItems, static_cast<int>(std::size(kMainItems)),
                {.column = 1, .normalAttr = 0x30, .selectedAttr = 0x5E, .initial = lastChoice});
    // Blanks the key hint on row 24, which belongs to the menu and not to the screen about to
    // open.
    gotoxy(4, 24);
    textbackground(1);
    cputs("                                                                         ");
    puttext(kSaveLeft, kSaveTop, kSaveRight, kSaveBottom, saved.data());

    if (choice == 0 || choice == kExit) {
      // The program ends once the result is written or dropped; Esc in the
      // guard, or a write that failed, keeps it on the menu with the result.
      if (CurrentTest.status != ResultStatus::Unsaved || confirmUnsavedResults() == kGuardGoOn)
        break;
      lastChoice = choice;
      continue;
    }
    runChoice(choice);
    lastChoice = choice;
  }

  finishJobsUnderWay();
  // The starting colours come back before clrscr, so the cleared screen is filled with them.
  textattr(start.attribute);
  CurrentTest.personName.reset();
  clrscr();
}
