/*
 * Searches a list as its user types; the caller keeps one TypedFind across keys, in which typed
 * and found grow and shrink together, one entry a character.
 */
#include "tui/typed_find.h"

#include "platform/keyboard/keys.h"
#include "platform/time/running_clock.h"

namespace {
// Letters further apart than this start a new beginning.
constexpr uint64_t kTypedTogetherMs = 1000;
}  // namespace

int findTyped(TypedFind& find, char ch, int cur, ListItems items, int count,
              bool (*startsWith)(std::string_view item, std::string_view typed)) {
  const uint64_t now = clockMs();
  if (find.typed.empty() || now - find.lastKeyMs > kTypedTogetherMs) {
    find.typed.clear();
    find.found.clear();
    find.startedAt = cur;
  }
  find.lastKeyMs = now;

  if (ch == ascii::Backspace) {
    if (find.typed.empty()) return cur;
    find.typed.pop_back();
    find.found.pop_back();
    return find.found.empty() ? find.startedAt : find.found.back();
  }
  if (static_cast<unsigned char>(ch) < 0x20) return cur;  // Tab, Ctrl+C: no letters

  const std::string wanted = find.typed + ch;
  // The modulo wraps the search: from item 20 of 20 a first letter starts at 1. A longer beginning
  // tries cur first, so the bar stays while its item still matches.
  const int first = find.typed.empty() ? cur % count + 1 : cur;
  for (int n = 0, item = first; n < count; ++n, item = item % count + 1) {
    if (!startsWith(items[item - 1], wanted)) continue;
    find.typed = wanted;
    find.found.push_back(item);
    return item;
  }
  return cur;
}
