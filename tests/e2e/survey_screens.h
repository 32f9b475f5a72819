#pragma once
// What the screens of a test entry must show: Тестирование's list whole, the
// later screens in the parts a step depends on (the rest left free).

#include <array>
#include <string>
#include <vector>

#include "text_screen_model.h"

// The list under Тестирование with item 1 (Опрос) or 2 (Бланк) current.
ModelScreen testingMenu(int current);

// The date question with `date` (dd.mm.yy) in its field.
ModelScreen dateField(const std::string& date);
// The name question with the field showing `name`; the date stays above.
ModelScreen nameField(const std::string& date, const std::string& name);
// The sex bar with item 1 (Мужской) or 2 (Женский) current.
ModelScreen sexBar(int current);

// Question `number` (1-20) of the survey with statement 1 (A) or 2 (B)
// current; B reached by Down from A.
ModelScreen question(int number, int current);
// The line under "Вам осталось ответить" while `remaining` questions are left.
std::string remainingLine(int remaining);

// The answer sheet with these answers ('A' or 'B' each, 20 of them) and the
// cursor on question `cursor` (1-20).
ModelScreen answerSheet(const std::string& answers, int cursor);

// Запись's dialog for `name` with the scores of the five scales, on Да.
ModelScreen saveDialog(const std::string& name, const std::array<int, 5>& scores);

// Чтение's list of these names, a page of at most 13 from name `top` (0 the
// first), the bar on name `current`.
ModelScreen savedList(const std::vector<std::string>& names, size_t top = 0, size_t current = 0);

// The box that stops the program leaving with a result not yet saved, on
// Не записывать.
ModelScreen unsavedGuard();

// The box an Esc amid the survey's questions asks, on Нет.
ModelScreen leaveSurveyBox();
