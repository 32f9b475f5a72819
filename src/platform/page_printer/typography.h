#pragma once
// Plain text as a printed page sets Russian: a dash for a hyphen spaced
// between words, «» for straight double quotes, non-breaking spaces that keep
// "5 из 8", "№ 12" and a one-letter word with the word after it; and, for
// justified text, the places a long word may be divided, so that no line
// is stretched loose.

#include <string>

// text (UTF-8) with its dashes, quotes and non-breaking spaces.
std::string typographic(const std::string& text);

// text with a soft hyphen (U+00AD) where each Russian word may be divided,
// from the hyphenation patterns installed with the system; text as it is
// when they are not there.
std::string hyphenated(const std::string& text);
