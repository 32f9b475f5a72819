#include "support/main_menu_screens.h"

#include <string>

namespace {

constexpr const char* kMainMenuItemTexts[] = {
    " Тестирование ", " Толкователь ", " Чтение  ", " График ", " Печать ", " Запись ", " Выход"};

constexpr const char* kMainHintText =
    "ESC - для выхода   → ← - для выбора пункта меню   Enter - для продолжения";

// The 17 rows of the banner; nullptr for the two credit rows, whose wording
// is free.
constexpr const char* kBannerTexts[] = {
    "          ВЕКТОРИУМ ОПРОСНИК",
    "",
    nullptr,
    nullptr,
    "",
    "   Данный тест предназначен для оценки профессиональной направ-",
    " ленности на основе анализа предпочтения человеком различных по",
    " характеру видов деятельности.",
    "   При опросном тестировании будут представлены различные воз-",
    " можности. Постарайтесь отдать предпочтение одной из них.",
    "",
    "   Не теряйте времени на раздумья. Наиболее естественно то реше-",
    " ние, которое придет первым в голову.",
    "",
    "   Программа предусматривает печать графика результатов на прин-",
    " тере и запись результатов в файл с возможностью последующего",
    " восстановления и распечатки.",
};

constexpr int kItemStart[] = {1, 17, 32, 43, 53, 63, 73};

// The bar on row 1 over the framed blue background; each item is drawn with
// a space either side.
ModelScreen background(int item) {
  ModelScreen s;
  for (int i = 0; i < 7; ++i)
    s.put(kItemStart[i], 1, " " + std::string(kMainMenuItemTexts[i]) + " ",
          i + 1 == item ? 0x5E : 0x30);
  s.box(1, 2, 80, 25, 0x10, 0x1A, true);
  return s;
}

}  // namespace

ModelScreen mainScreen(int item) {
  ModelScreen s = background(item);
  s.put(4, 24, kMainHintText, 0x1F);
  s.box(6, 4, 74, 22, 0x70, 0x74, false);
  s.paint(75, 5, 76, 23, 0x07);  // the shadow
  s.paint(8, 23, 75, 23, 0x07);
  for (int line = 0; line < 17; ++line) {
    if (kBannerTexts[line])
      s.put(8, 5 + line, kBannerTexts[line], 0x78);
    else
      s.leaveFree(8, 5 + line, 72, 5 + line);
  }
  return s;
}

ModelScreen menuCleared(int item) {
  ModelScreen s = background(item);
  // The hint is blanked in blue under the foreground the bar left set.
  s.put(4, 24, std::string(73, ' '), 0x1E);
  return s;
}

ModelScreen noDataNotice(int item) {
  ModelScreen s = menuCleared(item);
  s.put(5, 23, "Нажмите любую клавишу ...", 0x1E);
  s.box(25, 11, 51, 15, 0x40, 0x4E, false);
  s.paint(52, 12, 53, 16, 0x07);
  s.paint(27, 16, 52, 16, 0x07);
  s.put(27, 13, "Информация не введена !", 0xCF);
  return s;
}
