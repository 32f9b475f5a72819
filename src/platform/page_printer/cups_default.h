#pragma once
// Whether CUPS has a default printer, asked of the scheduler within a
// bound, so a start from the desktop knows where printing can go.

#include <chrono>
#include <optional>
#include <string>

// The default destination's name; nothing when the scheduler has none, is
// not running or does not answer within wait.
std::optional<std::string> cupsDefaultPrinter(std::chrono::milliseconds wait);
