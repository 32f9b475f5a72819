#pragma once
// The program's layers, top to bottom, and the check that every #include in
// src/ points down them. This table is the one place the architecture is
// written down; the CMake libraries link in the same order.

#include <string>
#include <vector>

struct Layer {
  int rank;  // higher layers may include lower ones, never the reverse
  std::vector<std::string> folders;
};

// Top to bottom: the entry points, the main loop, the operations, their
// dialogs and views, the program's own facts, the text-screen widgets, the
// hosts and sinks beside the program, the virtual PC.
inline const std::vector<Layer> kLayers = {
    {7, {"", "cli"}},  // main.cpp and the companion commands
    {6, {"app"}},
    {5, {"print", "survey"}},
    {4, {"store", "results"}},
    {3, {"model"}},
    {2, {"tui"}},
    {1, {"platform/terminal", "platform/window", "platform/page_printer"}},
    {0, {"platform"}},
};

struct SourceFile {
  std::string path;  // under src/, e.g. "tui/menu_bar.cpp"
  std::string text;
};

// One line per include that breaks the layering, "path:line: why".
std::vector<std::string> layeringFaults(const std::vector<SourceFile>& files);

// Every .h and .cpp under root, with paths relative to it.
std::vector<SourceFile> readSourceTree(const std::string& root);
