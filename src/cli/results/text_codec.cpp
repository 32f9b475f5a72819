/*
 * Checks UTF-8 text and converts it to CP866 one decoded character at a time.
 */
#include "cli/results/text_codec.h"

#include "platform/text/cp866.h"
#include "platform/text/utf8.h"

std::optional<std::string> utf8ToCp866(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    Utf8Char u = decodeUtf8(utf8.substr(i));
    if (u.status != Utf8Status::Ok) return std::nullopt;
    int code = unicodeToCp866(u.c);
    // One character without a code rejects the whole text, so a name is never shortened; empty
    // text gives an empty string.
    if (code < 0) return std::nullopt;
    out += static_cast<char>(code);
    i += u.length;
  }
  return out;
}

bool isValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    Utf8Char u = decodeUtf8(text.substr(i));
    if (u.status != Utf8Status::Ok) return false;
    i += u.length;
  }
  return true;
}
