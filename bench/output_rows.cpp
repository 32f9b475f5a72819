#include "output_rows.h"

#include <bitset>

namespace {

// The first parameter of a CSI sequence's body, `fallback` when absent.
int firstParam(std::string_view body, int fallback) {
  int value = 0;
  bool any = false;
  for (char c : body) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    any = true;
  }
  return any && value > 0 ? value : fallback;
}

}  // namespace

int OutputRows::rowsWritten(std::string_view out) {
  std::bitset<26> rows;
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c == 0x1B && i + 1 < out.size() && out[i + 1] == '[') {
      size_t end = i + 2;
      while (end < out.size() && (out[end] < 0x40 || out[end] > 0x7E)) ++end;
      if (end >= out.size()) break;
      std::string_view body = out.substr(i + 2, end - i - 2);
      switch (out[end]) {
        case 'H':
        case 'f':
        case 'd':
          row_ = firstParam(body, 1);
          break;
        case 'A':
          row_ -= firstParam(body, 1);
          break;
        case 'B':
          row_ += firstParam(body, 1);
          break;
        default:
          break;  // CHA, SGR, modes: the row stays
      }
      i = end;
    } else if (c == 0x1B) {
      ++i;  // a two-byte escape
    } else if (c == '\n') {
      ++row_;
    } else if (c >= 0x20 && (c < 0x80 || c >= 0xC0) && row_ >= 1 && row_ <= 25) {
      rows.set(static_cast<size_t>(row_));  // a character, or the lead byte of one
    }
  }
  return static_cast<int>(rows.count());
}
