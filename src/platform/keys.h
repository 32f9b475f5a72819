#pragma once
// The BIOS key events of the keys the program knows (scan code, character).

#include "platform/host.h"

namespace keys {
inline constexpr KeyEvent Enter{0x1C, 13};
inline constexpr KeyEvent Esc{0x01, 27};
inline constexpr KeyEvent Backspace{0x0E, 8};
inline constexpr KeyEvent Tab{0x0F, 9};
inline constexpr KeyEvent Space{0x39, 32};
inline constexpr KeyEvent F1{59, 0};
inline constexpr KeyEvent Home{71, 0};
inline constexpr KeyEvent Up{72, 0};
inline constexpr KeyEvent PgUp{73, 0};
inline constexpr KeyEvent Left{75, 0};
inline constexpr KeyEvent Right{77, 0};
inline constexpr KeyEvent End{79, 0};
inline constexpr KeyEvent Down{80, 0};
inline constexpr KeyEvent PgDn{81, 0};
inline constexpr KeyEvent Del{83, 0};

// A key that types the CP866 character c (no scan code is needed by the
// program for these; Enter, Esc, Backspace, Tab and Space keep theirs).
constexpr KeyEvent character(uint8_t c) {
  switch (c) {
    case 13:
      return Enter;
    case 27:
      return Esc;
    case 8:
      return Backspace;
    case 9:
      return Tab;
    case 32:
      return Space;
    default:
      return KeyEvent{0, c};
  }
}
}  // namespace keys
