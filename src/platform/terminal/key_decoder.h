#pragma once
// Turns the bytes a terminal sends into BIOS key events. Bytes come in as the
// terminal delivers them, so a sequence may be split across reads; the caller
// says when the input has gone silent, which is what tells a lone Esc from the
// start of a sequence.

#include <optional>
#include <string>
#include <string_view>

#include "platform/host/host.h"

class KeyDecoder {
 public:
  void feed(std::string_view bytes);
  // The next key, if the bytes so far make one. With inputSilent, an unfinished
  // sequence is settled: a lone Esc is the Esc key, anything else is dropped.
  std::optional<KeyEvent> next(bool inputSilent);
  // Bytes are held that may yet become a key once more arrive or time passes,
  // or a sequence too long to hold is being swallowed to its end.
  bool hasPending() const { return !buffer_.empty() || skipping_ != Skipping::None; }

 private:
  // A sequence past kLongestHeld bytes is not held but passed over as it
  // comes, so that one that never ends costs time in proportion to its length.
  enum class Skipping { None, CsiParameters, String };
  void skip();

  std::string buffer_;
  Skipping skipping_ = Skipping::None;
};
