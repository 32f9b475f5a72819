#pragma once
// A fresh temporary directory made the current one for a test's life: the
// loader reads kvttolk.dat from the current directory.

#include <string>
#include <string_view>

class InterpretationDir {
 public:
  InterpretationDir();
  ~InterpretationDir();
  InterpretationDir(const InterpretationDir&) = delete;
  InterpretationDir& operator=(const InterpretationDir&) = delete;

  // Writes kvttolk.dat with exactly these bytes.
  void write(std::string_view bytes) const;
  void remove() const;

 private:
  std::string previous_;
  std::string path_;
};

// "prefix0\r\nprefix1\r\n..." : count lines ended by CR LF.
std::string crlfLines(std::string_view prefix, int count);
