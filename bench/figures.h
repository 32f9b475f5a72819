#pragma once
// The figures a benchmark measured beside their floors, printed as one
// table after the runs: each program's bytes, the floor's and their ratio.

#include <string>

// A figure of one program: its bytes and the floor's for the same screens
// (floor 0: not known).
void noteFigure(const std::string& figure, const std::string& program, double bytes, double floor);

// The table of every figure noted, in the order noted.
void printFigures();
