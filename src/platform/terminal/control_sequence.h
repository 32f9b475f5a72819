#pragma once
// The control sequences the terminal writers build from a count.

#include <string>

// CSI n final, the count left out where it is 1, which every terminal takes
// as the default.
inline std::string csi(int n, char final) {
  return "\x1b[" + (n == 1 ? std::string() : std::to_string(n)) + final;
}
