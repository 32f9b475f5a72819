#pragma once
// vectorium-class's command line.

#include <string>

struct ClassOptions {
  std::string resultsPath;  // --file, else ./kvtfio.dat
  bool resultsGiven = false;
  std::string address;  // --listen's address: empty for every one
  unsigned port = 8080;
  unsigned pupils = 30;
  std::string codesPath;  // --codes
  std::string title;      // --title, UTF-8
  bool fresh = false;     // --new
  bool pupilsGiven = false;
  bool titleGiven = false;
};

inline constexpr unsigned kMaxPupils = 1000;

// 0 to go on; otherwise the exit code, after the help or a message.
int parseClassOptions(int argc, char** argv, ClassOptions& options);

// "ADDR:PORT", ":PORT", "[IPv6]:PORT" or "PORT"; false for anything else.
bool parseListen(const std::string& text, std::string& address, unsigned& port);
