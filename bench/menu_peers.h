#pragma once
// The main menu's seven items as dialog's or whiptail's menu: the peers the
// terminal benchmarks hold the program against.

#include <string>
#include <vector>

// The command line of program (a name looked up in PATH, or a path).
std::vector<std::string> peerMenu(const char* program);
