#pragma once
// The results-file benchmarks' common ground: the largest file the count can
// describe (65 535 records) in a temporary folder, BM_ReadFile (reading it
// whole, the baseline), and a main that prints every other benchmark's mean
// time as a ratio to that read.

#include <string>
#include <utility>
#include <vector>

// The start of every name; record i is named this and i.
extern const std::string kLargestFileName;

// Writes kvtfio.dat in the current folder: count records named as above.
void writeResultsFileOf(unsigned count);

// Makes the largest file in a fresh temporary current folder, runs the
// benchmarks, prints the ratios, and takes the folder away. A ratio is the
// mean time of a pair's first benchmark over its second's; with no pairs,
// every benchmark's over BM_ReadFile's.
int runOnLargestResultsFile(int argc, char** argv,
                            const std::vector<std::pair<std::string, std::string>>& ratios = {});
