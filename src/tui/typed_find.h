#pragma once
// Finding an item of a list by typing its beginning: letters typed within a
// second of each other add up, Backspace takes the last one back, and a
// letter that no item begins with is dropped.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tui/list_picker.h"

struct TypedFind {
  std::string typed;       // CP866, as the keys gave it
  std::vector<int> found;  // the item each typed length found
  int startedAt = 0;       // the item the bar stood on before the first letter
  uint64_t lastKeyMs = 0;
};

// Where the bar goes for the typed character ch, the bar standing on item
// cur (1..count): the item, or cur where it stays. A first letter looks from
// the item after cur, a longer beginning from cur itself, round to the top.
int findTyped(TypedFind& find, char ch, int cur, ListItems items, int count,
              bool (*startsWith)(std::string_view item, std::string_view typed));
