#include "print_screens.h"

#include <string>

#include "support/main_menu_screens.h"

namespace {

constexpr const char* kItems[] = {"Печатать график     ", "Печатать толкователь",
                                  "Печатать все        "};
constexpr const char* kUnfilled[] = {"Печатать график", "Печатать толкователь", "Печатать все"};

}  // namespace

ModelScreen printMenu(int current) {
  ModelScreen s = menuCleared(5);
  s.put(5, 24, "ESC - для выхода   ↑ ↓ - для выбора пункта меню   Enter - для продолжения", 0x1E);
  s.box(45, 2, 68, 6, 0x33, 0x3A, false);
  s.paint(69, 3, 70, 7, 0x07);  // the shadow
  s.paint(47, 7, 69, 7, 0x07);
  // The bar leaves the items it passed filled out; the others are only
  // their text on the box's own fill.
  for (int item = 1; item <= 3; ++item) {
    if (item == current)
      s.put(47, 2 + item, kItems[item - 1], 0x0E);
    else if (item < current)
      s.put(47, 2 + item, kItems[item - 1], 0x30);
    else
      s.put(47, 2 + item, kUnfilled[item - 1], 0x30);
  }
  return s;
}
