#pragma once
// The BIOS key events of the keys the program knows (scan code, character).

#include "platform/host/host.h"

// Scan codes: for an extended key, what the second getch returns.
namespace scan {
inline constexpr uint8_t Esc = 0x01;
inline constexpr uint8_t Backspace = 0x0E;
inline constexpr uint8_t Tab = 0x0F;
inline constexpr uint8_t Enter = 0x1C;
inline constexpr uint8_t Space = 0x39;
inline constexpr uint8_t F1 = 59;  // F2-F10 follow: 60-68
inline constexpr uint8_t Home = 71;
inline constexpr uint8_t Up = 72;
inline constexpr uint8_t PgUp = 73;
inline constexpr uint8_t Left = 75;
inline constexpr uint8_t Right = 77;
inline constexpr uint8_t End = 79;
inline constexpr uint8_t Down = 80;
inline constexpr uint8_t PgDn = 81;
inline constexpr uint8_t Del = 83;
}  // namespace scan

// The characters of the keys that type one.
namespace ascii {
inline constexpr uint8_t Backspace = 8;
inline constexpr uint8_t Tab = 9;
inline constexpr uint8_t Enter = 13;
inline constexpr uint8_t Esc = 27;
inline constexpr uint8_t Space = 32;
}  // namespace ascii

namespace keys {
inline constexpr KeyEvent Enter{scan::Enter, ascii::Enter};
inline constexpr KeyEvent Esc{scan::Esc, ascii::Esc};
inline constexpr KeyEvent Backspace{scan::Backspace, ascii::Backspace};
inline constexpr KeyEvent Tab{scan::Tab, ascii::Tab};
inline constexpr KeyEvent Space{scan::Space, ascii::Space};
inline constexpr KeyEvent F1{scan::F1, 0};
// F1-F10; the program acts on F1 alone, a window host hands it the others too.
constexpr KeyEvent function(int n) {
  return KeyEvent{static_cast<uint8_t>(scan::F1 + n - 1), 0};
}
inline constexpr KeyEvent Home{scan::Home, 0};
inline constexpr KeyEvent Up{scan::Up, 0};
inline constexpr KeyEvent PgUp{scan::PgUp, 0};
inline constexpr KeyEvent Left{scan::Left, 0};
inline constexpr KeyEvent Right{scan::Right, 0};
inline constexpr KeyEvent End{scan::End, 0};
inline constexpr KeyEvent Down{scan::Down, 0};
inline constexpr KeyEvent PgDn{scan::PgDn, 0};
inline constexpr KeyEvent Del{scan::Del, 0};

// What bioskey(0) returns for a key: scan code * 256 + character.
constexpr int biosCode(KeyEvent k) {
  return k.scan << 8 | k.ch;
}

// A key that types the CP866 character c (no scan code is needed by the
// program for these; Enter, Esc, Backspace, Tab and Space keep theirs).
constexpr KeyEvent character(uint8_t c) {
  switch (c) {
    case ascii::Enter:
      return Enter;
    case ascii::Esc:
      return Esc;
    case ascii::Backspace:
      return Backspace;
    case ascii::Tab:
      return Tab;
    case ascii::Space:
      return Space;
    default:
      return KeyEvent{0, c};
  }
}
}  // namespace keys
