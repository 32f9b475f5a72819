#pragma once
// The results-file benchmarks' common ground: the largest file the count can
// describe (65 535 records) in a temporary folder, BM_ReadFile (reading it
// whole, the baseline), and a main that prints every other benchmark's mean
// time as a ratio to that read.

#include <string>

// The start of every name; record i is named this and i.
extern const std::string kLargestFileName;

// Makes the file in a fresh temporary current folder, runs the benchmarks,
// prints the ratios, and takes the folder away.
int runOnLargestResultsFile(int argc, char** argv);
