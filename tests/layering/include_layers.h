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
// hosts and sinks beside the program, the virtual PC and, under it, its parts
// by concern.
inline constexpr int kEntryRank = 11;
inline constexpr int kHostRank = 5;
inline const std::vector<Layer> kLayers = {
    {kEntryRank, {"", "cli"}},  // main.cpp and the companion commands
    {10, {"app"}},
    {9, {"print", "survey"}},
    {8, {"store", "results"}},
    {7, {"model"}},
    {6, {"tui"}},
    {kHostRank, {"platform/terminal", "platform/window", "platform/page_printer", "platform/web"}},
    {4, {"platform", "platform/modules"}},           // the PC as a whole, the hosts' loaders
    // screens written to files, desktop starts, the picture the window and the page draw
    {3, {"platform/capture", "platform/desktop", "platform/picture"}},
    {2, {"platform/graphics", "platform/printer"}},  // the chart's screen, the printer port
    {1, {"platform/screen", "platform/keyboard"}},   // the text screen, keys
    {0, {"platform/host", "platform/text", "platform/files", "platform/time"}},
};

struct SourceFile {
  std::string path;  // under src/, e.g. "tui/menu_bar.cpp"
  std::string text;
};

// One line per include that breaks the layering, "path:line: why".
std::vector<std::string> layeringFaults(const std::vector<SourceFile>& files);

// Every .h and .cpp under root, with paths relative to it.
std::vector<SourceFile> readSourceTree(const std::string& root);
