/*
 * Asks a question in a modal box: the cells under the frame and shadow are saved, the lines
 * written in a window inside the frame, and menuBar takes the answer before the cells go back.
 */
#include "tui/question_box.h"

#include <vector>

#include "platform/screen/console.h"
#include "tui/draw_box.h"

namespace {
constexpr uint8_t kFill = 0x40, kFrame = 0x4F, kTitle = 0xCE, kText = 0x4E;
constexpr uint8_t kAnswer = 0x40, kAnswerBar = 0x70;
}  // namespace

int askQuestionBox(const QuestionBox& box) {
  // With its shadow: two columns to the right, one row below.
  const int savedRight = box.right + 2, savedBottom = box.bottom + 1;
  std::vector<uint8_t> saved(static_cast<size_t>(savedRight - box.left + 1) *
                             (savedBottom - box.top + 1) * 2);
  gettext(box.left, box.top, savedRight, savedBottom, saved.data());
  drawBox(box.left, box.top, box.right, box.bottom, kFill, kFrame, kBoxShadow);
  window(box.left + 2, box.top + 1, box.right - 2, box.bottom - 1);
  // Lines fill the window from its top, so lineCount must stay below bottom - top - 1 to leave the
  // answers' row free.
  for (int i = 0; i < box.lineCount; ++i) {
    textattr(i == 0 ? kTitle : kText);
    gotoxy(1, i + 1);
    cputs(box.lines[i]);
  }
  // menuBar works on the cursor's row, so the cursor goes to the window's last row first.
  gotoxy(1, box.bottom - box.top - 1);
  int choice = menuBar(box.answers, box.answerCount,
                       {.column = box.barColumn,
                        .normalAttr = kAnswer,
                        .selectedAttr = kAnswerBar,
                        .initial = box.initial});
  window(1, 1, 80, 25);
  puttext(box.left, box.top, savedRight, savedBottom, saved.data());
  return choice;
}
