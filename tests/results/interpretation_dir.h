#pragma once
// A fresh current directory (the loader reads kvttolk.dat from there) with
// the interpretation file written as a test needs it.

#include <string>
#include <string_view>

#include "support/temp_dir.h"

class InterpretationDir : public TempDir {
 public:
  // Writes kvttolk.dat with exactly these bytes.
  void write(std::string_view bytes) const;
  void remove() const;
};

// "prefix0\r\nprefix1\r\n..." : count lines ended by CR LF.
std::string crlfLines(std::string_view prefix, int count);
