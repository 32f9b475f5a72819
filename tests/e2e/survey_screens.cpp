/*
 * Builds the screens that the tests hold against the real terminal. Each builder starts from a
 * base, menuCleared(1) for the menu list and partialScreen() for the rest, adds cells on top of it
 * and returns the model by value, so calls share no state and may come in any order. Text goes in
 * through put where the step depends on the colours and through putChars where it passes
 * characters alone. Paddings and right borders are worked out from letter counts, because the
 * texts are UTF-8 and their byte lengths would misplace them.
 */
#include "survey_screens.h"

#include <algorithm>
#include <cstdio>

#include "platform/text/utf8.h"
#include "question_pairs.h"
#include "support/main_menu_screens.h"

namespace {

constexpr uint8_t kCurrent = 0x0E;  // the current item of a list or bar

// Takes a string and not a char because a frame piece such as "─" is several bytes long in UTF-8.
std::string repeated(const char* s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

// Counts code points: "Опрос" gives 5, while its size() is 10. Subtracting size() in the paddings
// below would make them too short or wrap round.
size_t letters(const std::string& text) {
  return utf8ToU32(text).size();
}

}  // namespace

ModelScreen testingMenu(int current) {
  ModelScreen s = menuCleared(1);
  s.box(4, 2, 14, 5, 0x33, 0x3A, false);
  s.put(6, 3, " Опрос ", current == 1 ? kCurrent : 0x30);
  s.put(6, 4, " Бланк ", current == 2 ? kCurrent : 0x30);
  s.paint(15, 3, 16, 6, 0x07);  // the shadow
  s.paint(6, 6, 16, 6, 0x07);
  return s;
}

ModelScreen dateField(const std::string& date) {
  ModelScreen s = partialScreen();
  s.putChars(20, 4, "Введите текущую дату и нажмите < Enter >");
  s.putChars(33, 6, "┌────────────┐");
  s.putChars(33, 7, "│  " + date + "  │");
  s.putChars(33, 8, "└────────────┘");
  return s;
}

// The name may have at most 57 letters: the padding is unsigned, so a longer one would wrap to a
// huge count and throw.
ModelScreen nameField(const std::string& date, const std::string& name) {
  ModelScreen s = partialScreen();
  s.putChars(36, 7, date);
  s.putChars(20, 11, "Введите свои Ф.И.О. и нажмите < Enter >");
  // The whole field, so that nothing but the name is in it.
  s.putChars(10, 14, "║ " + name + std::string(57 - letters(name), ' ') + " ║");
  return s;
}

ModelScreen sexBar(int current) {
  ModelScreen s = partialScreen();
  s.putChars(33, 18, "Введите ваш пол");
  s.put(32, 21, " Мужской ", current == 1 ? kCurrent : 0x30);
  s.put(41, 21, " Женский ", current == 2 ? kCurrent : 0x30);
  return s;
}

// The three endings are equally wide, so the line keeps its length as the count falls: 5 gives
// "вопросов", 2 gives "вопроса " and 1 gives "вопрос  ".
std::string remainingLine(int remaining) {
  char count[8];
  std::snprintf(count, sizeof count, "%2d", remaining);
  const char* ending = remaining >= 5 ? "ов" : remaining >= 2 ? "а " : "  ";
  return std::string("на ") + count + " вопрос" + ending;
}

// The number is 1-based and indexes kQuestionPairs unchecked. The longer statement sets the width,
// so the padding in filled cannot go below zero.
ModelScreen question(int number, int current) {
  const QuestionPair& pair = kQuestionPairs[number - 1];
  const size_t width = std::max(letters(pair.a), letters(pair.b));
  auto filled = [&](const std::string& s) { return s + std::string(width - letters(s), ' '); };
  ModelScreen s = partialScreen();
  s.put(21, 3, "Какую из возможностей вы бы выбрали ?", 0x1E);
  char numberText[8];
  std::snprintf(numberText, sizeof numberText, "%2d.", number);
  s.put(6, 6, numberText, 0x1F);
  s.put(7, 15, "Вам осталось ответить", 0x1F);
  // The question on show still counts as left, so the last one says 1, not 0.
  s.put(7, 16, remainingLine(kQuestions + 1 - number), 0x1F);
  // With a width of 30 the text takes columns 12 to 41, column 42 stays free and the right border
  // stands at 43.
  s.box(10, 6, 13 + static_cast<int>(width), 9, 0x33, 0x3C, true);
  // The bar leaves each item it passes filled out; B, not yet passed, is
  // only its text on the box's own fill.
  s.put(12, 7, filled(pair.a), current == 1 ? kCurrent : 0x30);
  if (current == 2)
    s.put(12, 8, filled(pair.b), kCurrent);
  else
    s.put(12, 8, pair.b, 0x30);
  return s;
}

ModelScreen answerSheet(const std::string& answers, int cursor) {
  ModelScreen s = partialScreen();
  s.putChars(20, 6, "       Т А Б Л И Ц А   О Т В Е Т О В   ");
  for (int q = 1; q <= 20; ++q) {
    // Two rows of ten, five columns apart: question 10 is at column 66 of row 12, question 11 back
    // at column 21 of row 15.
    int col = 21 + 5 * ((q - 1) % 10), row = q <= 10 ? 12 : 15;
    std::string cell = std::string(" ") + answers[q - 1] + " ";
    if (q == cursor)
      s.put(col, row, cell, kCurrent);
    else
      s.putChars(col, row, cell);
  }
  return s;
}

ModelScreen saveDialog(const std::string& name, const std::array<int, 5>& scores) {
  static const char* const kScales[] = {"Природа           ", "Техника           ",
                                        "Человек           ", "Знаковая система  ",
                                        "Художест. образ   "};
  ModelScreen s = partialScreen();
  s.putChars(6, 3, "Ф.И.О. : " + name);
  for (int i = 0; i < 5; ++i) {
    char score[8];
    std::snprintf(score, sizeof score, "%3d", scores[i]);
    s.putChars(23, 8 + 2 * i, " " + std::to_string(i + 1) + ". " + kScales[i] + ": " + score);
  }
  s.putChars(5, 23, "Сохранить результаты в файле ?");
  s.put(40, 23, "  Да ", 0x5B);
  s.put(45, 23, " Нет ", 0x1B);
  return s;
}

// The caller must keep top + rows within the names, as nothing here clamps it: with 300 names and
// top 249, indexes 249 to 261 are read.
ModelScreen savedList(const std::vector<std::string>& names, size_t top, size_t current) {
  size_t width = 0;
  // Measured over all names and not just the page shown, so the frame keeps its width on every
  // page.
  for (const std::string& n : names) width = std::max(width, letters(n));
  const size_t rows = std::min<size_t>(names.size(), 13);
  ModelScreen s = partialScreen();
  s.putChars(25, 4, "Список прошедших тестирование");
  s.putChars(10, 6, "┌" + repeated("─", width + 2) + "┐");
  for (size_t i = 0; i < rows; ++i) {
    const std::string& name = names[top + i];
    std::string item = name + std::string(width - letters(name), ' ');
    int row = 7 + static_cast<int>(i);
    s.putChars(10, row, "│ ");
    if (top + i == current)
      s.put(12, row, item, 0x30);
    else
      s.putChars(12, row, item);
    s.putChars(12 + static_cast<int>(width), row, " │");
  }
  s.putChars(10, 7 + static_cast<int>(rows), "└" + repeated("─", width + 2) + "┘");
  return s;
}

ModelScreen unsavedGuard() {
  ModelScreen s = partialScreen();
  s.putChars(25, 11, "       В Н И М А Н И Е !");
  s.putChars(25, 12, "Текущая информация не сохранена");
  // 0x70 marks the button the bar is on and 0x40 the other one, here as in leaveSurveyBox.
  s.put(26, 14, " Не записывать ", 0x70);
  s.put(41, 14, "   Записать   ", 0x40);
  return s;
}

ModelScreen leaveSurveyBox() {
  ModelScreen s = partialScreen();
  s.putChars(25, 11, "       В Н И М А Н И Е !");
  s.putChars(25, 12, "        Прервать опрос?");
  s.putChars(25, 13, "    Ответы будут потеряны.");
  s.put(35, 14, "  Да ", 0x40);
  s.put(40, 14, " Нет ", 0x70);
  return s;
}
