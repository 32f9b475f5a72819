#pragma once
// The red question box of the program: a blinking first line, the lines of
// the question under it and the answers as a bar on its last row. The screen
// under the box and its shadow is put back when it is answered.

#include "platform/text/cp866.h"
#include "tui/menu_bar.h"

// The answers of a yes-or-no question, Да first.
inline const char* const kYesNo[] = {" Да"_cp866, "Нет"_cp866};
enum { kYes = 1, kNo = 2 };

// The box's frame from (left, top) to (right, bottom), text in the window
// two columns inside it; bar gives the answers' column and the one it opens
// on. Returns as menuBar does: 0 for Esc, the answer for Enter, -1 for F1.
struct QuestionBox {
  int left, top, right, bottom;
  const char* const* lines;  // the first blinks
  int lineCount;
  const char* const* answers;
  int answerCount;
  int barColumn;
  int initial = 1;
};

int askQuestionBox(const QuestionBox& box);
