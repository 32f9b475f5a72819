/*
 * Runs a survey from personal data to the chart. The guard for an unsaved result comes first,
 * since a new survey replaces what CurrentTest holds; then each pair is offered in a list and the
 * choice stored in CurrentTest.answers. After the last question the scores are computed, the
 * result is kept and the chart stays up until a key is pressed. Leaving early skips those closing
 * steps.
 */
#include "survey/run_survey.h"

#include "model/questionnaire.h"
#include "model/scoring.h"
#include "model/test_record.h"
#include "platform/graphics/graphics.h"
#include "platform/keyboard/keyboard.h"
#include "platform/screen/console.h"
#include "platform/text/cp866.h"
#include "results/result_chart.h"
#include "store/keep_new_result.h"
#include "store/unsaved_results_guard.h"
#include "survey/personal_data.h"
#include "tui/draw_box.h"
#include "tui/list_picker.h"
#include "tui/question_box.h"
#include "tui/screen_attributes.h"

namespace {

// Nine rows of the information box's 39x9 window; nothing may scroll.
const char* const kInformation[] = {
    " Векториум тест "_cp866,
    ""_cp866,
    "Опросник профессиональной"_cp866,
    "направленности: двадцать пар видов"_cp866,
    "деятельности, из каждой пары"_cp866,
    "выберите более близкий вам"_cp866,
    "Используйте следующие клавиши:"_cp866,
};

const char* const kMakers = "Проект Векториум\r\n\r\n2026"_cp866;

void drawSurveyScreen() {
  drawBox(34, 12, 76, 22, 0x70, 0x7A, kBoxDouble | kBoxShadow);
  window(36, 13, 74, 21);
  textattr(0x78);
  for (const char* line : kInformation) {
    cputs(line);
    cputs("\r\n");
  }
  // The seven lines above and these two fill the window's nine rows; a line end after the last
  // would scroll it.
  cprintf("%c %c - для выбора пункта меню\r\nEnter - для ввода ответа"_cp866, 0x18, 0x19);
  window(1, 1, 80, 25);
  textattr(kHintAttr);
  gotoxy(21, 3);
  cputs("Какую из возможностей вы бы выбрали ?"_cp866);
  gotoxy(7, 15);
  textattr(0x1F);
  cputs("Вам осталось ответить"_cp866);
  textattr(0x14);
  window(6, 19, 34, 21);
  cputs(kMakers);
  window(1, 1, 80, 25);
}

const char* const kLeaveLines[] = {
    "       В Н И М А Н И Е !"_cp866,
    "        Прервать опрос?"_cp866,
    "    Ответы будут потеряны."_cp866,
};

// Esc in the middle of the questions: a key pressed by mistake must not
// lose the answers given, so only Да leaves; Нет, Esc and F1 stay.
bool leaveSurvey() {
  // The bar starts on Нет, so a stray Enter keeps the survey going too.
  return askQuestionBox({.left = 23,
                         .top = 10,
                         .right = 57,
                         .bottom = 15,
                         .lines = kLeaveLines,
                         .lineCount = 3,
                         .answers = kYesNo,
                         .answerCount = 2,
                         .barColumn = 11,
                         .initial = kNo}) == kYes;
}

// The ending of "вопрос" after a count: 20 to 5 take ов, 4 to 2 take а, 1 takes none. Each is
// padded to two columns so that it wipes the one drawn before it. The rule holds only up to 20: 21
// would again need no ending.
const char* remainingSuffix(unsigned remaining) {
  if (remaining >= 5) return "ов"_cp866;
  if (remaining >= 2) return "а "_cp866;
  return "  ";
}

}  // namespace

void runSurvey() {
  if (CurrentTest.status == ResultStatus::Unsaved && confirmUnsavedResults() != kGuardGoOn) return;
  // Cleared before the questions, so a survey left part-way leaves no result in hand.
  CurrentTest.status = ResultStatus::None;
  if (!enterPersonalData()) return;
  CurrentTest.scores.fill(0);
  drawSurveyScreen();

  for (int i = 0; i < kQuestionCount; ++i) {
    textattr(0x1F);
    gotoxy(6, 6);
    cprintf("%2u.", static_cast<unsigned>(i + 1));
    const unsigned remaining = static_cast<unsigned>(kQuestionCount - i);
    gotoxy(7, 16);
    cprintf("на %2u вопрос%s"_cp866, remaining, remainingSuffix(remaining));
    int choice;
    // Esc at the first question leaves unasked, as there are no answers to lose yet.
    do {
      // F1 answers nothing, nor does an Esc taken back: the same question
      // is put again.
      choice = listPicker(&questionPairs[2 * i], 2,
                          {.left = 10,
                           .top = 6,
                           .bottom = 9,
                           .normalAttr = kMenuListAttr,
                           .selectedAttr = kMenuListBarAttr,
                           .frameAttr = 0x3C,
                           .flags = kBoxDouble | kBoxShadow | kListSaveScreen});
    } while (choice == -1 || (choice == 0 && i > 0 && !leaveSurvey()));
    if (choice == 0) return;
    // The list counts from 1, so the pair's first item is stored as 0 and its second as 1.
    CurrentTest.answers[i] = static_cast<uint8_t>(choice - 1);
  }

  computeScores();
  // Must come before the wait at the chart, so that a program killed there has already tried to
  // write its recovery file.
  keepNewResult();
  drawResultChart();
  getch();
  closegraph();
}
