#pragma once
// One line of text typed or corrected in place at the cursor, insert mode only.

#include <optional>
#include <string>

// The text on Enter (possibly empty), nothing on Esc. maxLen is cut to the
// room left on the line, so the text never reaches column 80. The current
// attribute and cursor shape are the caller's.
std::optional<std::string> editLine(const char* initialText, int maxLen);
