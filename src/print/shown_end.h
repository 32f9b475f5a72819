#pragma once
// A destination or a path too long for its place on the screen: its end is
// what tells it apart, so it is kept and the start given as "...".

#include <string>

inline std::string shownEnd(const std::string& text, size_t width) {
  return text.size() <= width ? text : "..." + text.substr(text.size() - (width - 3));
}
