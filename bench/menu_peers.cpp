/*
 * Builds a menu's argument vector, ending in pairs of tag and label.
 */
#include "menu_peers.h"

namespace {
const char* const kItems[] = {"Тестирование", "Толкователь", "Чтение", "График",
                              "Печать",       "Запись",      "Выход"};
}  // namespace

std::vector<std::string> peerMenu(const char* program) {
  // Text, height, width and list height; the last matches the loop's seven items.
  std::vector<std::string> argv = {program, "--menu", "Выберите пункт", "15", "40", "7"};
  for (int i = 0; i < 7; ++i) argv.insert(argv.end(), {std::to_string(i + 1), kItems[i]});
  return argv;
}
