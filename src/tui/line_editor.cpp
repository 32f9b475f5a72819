/*
 * Edits a line in a local buffer and repaints just the cells that change, so cell startCol + i
 * shows text[i]. The length is kept in len and not by a terminating zero, which deletions leave
 * behind.
 */
#include "tui/line_editor.h"

#include <cstring>

#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/keys.h"
#include "platform/screen/console.h"

namespace {
constexpr int kLineRoom = 80;
}  // namespace

std::optional<std::string> editLine(const char* initialText, int maxLen) {
  const int startCol = wherex(), startRow = wherey();
  // From column 60 a maxLen of 30 becomes 20, filling columns 60 to 79. Compared unsigned, a
  // negative maxLen counts as huge and is cut to the room as well.
  if (static_cast<unsigned>(kLineRoom - startCol) < static_cast<unsigned>(maxLen))
    maxLen = kLineRoom - startCol;

  char text[82] = {};
  std::strncpy(text, initialText, static_cast<size_t>(maxLen));
  text[maxLen] = '\0';
  cputs(text);
  int len = static_cast<int>(std::strlen(text));
  int pos = len;

  auto show = [&](int i) {
    gotoxy(startCol + i, startRow);
    putch(text[i]);
  };
  // Closes the gap at `at`: the tail moves one cell left, the freed cell blanks.
  auto removeAt = [&](int at) {
    --len;
    for (int i = at; i < len; ++i) {
      text[i] = text[i + 1];
      show(i);
    }
    gotoxy(startCol + len, startRow);
    putch(' ');
  };

  for (;;) {
    gotoxy(startCol + pos, startRow);
    int key = getch();
    if (key == ascii::Enter) return std::string(text, static_cast<size_t>(len));
    if (key == ascii::Esc) return std::nullopt;
    // A 0 announces an extended key, whose scan code is the next read.
    if (key == 0) {
      switch (getch()) {
        case scan::Home:
          pos = 0;
          break;
        case scan::End:
          pos = len;
          break;
        case scan::Left:
          if (pos > 0) --pos;
          break;
        case scan::Right:
          if (pos < len) ++pos;
          break;
        case scan::Del:
          if (len > 0 && pos < len) removeAt(pos);
          break;
        default:
          break;
      }
    } else if (key == ascii::Backspace) {
      // The cursor steps back first, so the character to its left is the one removed.
      if (pos > 0) removeAt(--pos);
    } else if (key >= 32 && key <= 255 && len < maxLen) {
      ++len;
      // Runs from the right end, so a character is copied on before its cell is overwritten.
      for (int i = len - 1; i > pos; --i) {
        text[i] = text[i - 1];
        show(i);
      }
      text[pos] = static_cast<char>(key);
      show(pos);
      ++pos;
    }
  }
}
