/*
 * Collects the noted figures in one list that lives as long as the process, and prints them as a
 * table after the runs, in the order they came.
 */
#include "figures.h"

#include <cstdio>
#include <vector>

namespace {

struct Figure {
  std::string figure, program;
  double bytes, floor;
};

std::vector<Figure>& figures() {
  static std::vector<Figure> all;
  return all;
}

}  // namespace

void noteFigure(const std::string& figure, const std::string& program, double bytes, double floor) {
  figures().push_back({figure, program, bytes, floor});
}

void printFigures() {
  if (figures().empty()) return;
  std::printf("\n%-22s %-16s %10s %10s %7s\n", "figure", "program", "bytes", "floor", "ratio");
  for (const Figure& f : figures()) {
    // A floor of 0 would make the ratio a division by zero, so such a row gets dashes.
    if (f.floor > 0)
      std::printf("%-22s %-16s %10.1f %10.1f %6.2fx\n", f.figure.c_str(), f.program.c_str(),
                  f.bytes, f.floor, f.bytes / f.floor);
    else
      std::printf("%-22s %-16s %10.1f %10s %7s\n", f.figure.c_str(), f.program.c_str(), f.bytes,
                  "-", "-");
  }
}
