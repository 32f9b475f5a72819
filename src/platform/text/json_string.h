#pragma once
// UTF-8 text as a JSON string, for what the program hands over as JSON.

#include <string>
#include <string_view>

// text as a JSON string, quotes included; the control characters as \u00XX.
std::string jsonString(std::string_view utf8);
