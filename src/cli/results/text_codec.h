#pragma once
// The tool's texts: names in the file are CP866, everything it prints and
// takes on its command line is UTF-8.

#include <optional>
#include <string>
#include <string_view>

#include "platform/text/cp866.h"  // cp866ToUtf8, for the names the tool prints
#include "platform/text/utf8.h"   // utf8Length, for the widths of what it prints

// The CP866 bytes of UTF-8 text; nullopt when the text is not valid UTF-8 or
// holds a character that CP866 has no code for (no name in the file can hold
// one).
std::optional<std::string> utf8ToCp866(std::string_view utf8);

// True when text is well-formed UTF-8.
bool isValidUtf8(std::string_view text);
