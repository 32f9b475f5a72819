/*
 * Gives keys a readable form for failure messages, trying a table of names first, then the
 * character itself, then the raw codes. A list is joined with spaces, and an empty one becomes "no
 * keys".
 */
#include "support/key_names.h"

#include <cstdio>

#include "platform/keyboard/keys.h"

std::string keyName(KeyEvent key) {
  using namespace keys;
  static constexpr struct {
    KeyEvent key;
    const char* name;
  } kNamed[] = {
      {Enter, "Enter"}, {Esc, "Esc"},     {Backspace, "Backspace"},
      {Tab, "Tab"},     {Space, "Space"}, {F1, "F1"},
      {Home, "Home"},   {Up, "Up"},       {PgUp, "PgUp"},
      {Left, "Left"},   {Right, "Right"}, {End, "End"},
      {Down, "Down"},   {PgDn, "PgDn"},   {Del, "Del"},
  };
  for (const auto& named : kNamed)
    if (named.key == key) return named.name;
  char text[24];
  // Only ASCII above the space prints visibly, so 0x61 gives 'a' in quotes but 0x80 gives ch 0x80.
  if (key.scan == 0 && key.ch > ' ' && key.ch < 0x7F)
    std::snprintf(text, sizeof text, "'%c'", key.ch);
  else if (key.scan == 0)
    std::snprintf(text, sizeof text, "ch 0x%02X", key.ch);
  else
    std::snprintf(text, sizeof text, "scan 0x%02X ch 0x%02X", key.scan, key.ch);
  return text;
}

std::string keyNames(const std::vector<KeyEvent>& keys) {
  std::string names;
  for (KeyEvent key : keys) names += (names.empty() ? "" : " ") + keyName(key);
  return names.empty() ? "no keys" : names;
}
