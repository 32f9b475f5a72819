#pragma once
// The colour depths the program draws in, how a terminal is set up to get
// each, and the SGR style each text attribute must come out as.

#include <cstdint>
#include <ostream>

#include "terminal_cells.h"

enum class Depth { TrueColour, Palette256, Ansi16, Ansi8 };

struct DepthSetup {
  const char* name;
  Depth depth;
  const char* terminal;   // TERM in the pane
  const char* colorterm;  // COLORTERM in the pane; empty: unset
};

inline constexpr DepthSetup kDepthSetups[] = {
    {"TrueColour", Depth::TrueColour, "tmux-256color", "truecolor"},
    {"TrueColour24bit", Depth::TrueColour, "xterm-256color", "24bit"},
    {"Palette256", Depth::Palette256, "xterm-256color", ""},
    {"Ansi16", Depth::Ansi16, "xterm-16color", ""},
    // terminfo admits 8 colours: the bright foregrounds come as bold.
    {"Ansi8", Depth::Ansi8, "screen", ""},
};

inline void PrintTo(const DepthSetup& d, std::ostream* os) {
  *os << d.name;
}

// The VGA colour 0-15 as 0xRRGGBB.
uint32_t vgaRgb(int colour);

// The style a cell of attribute `attr` must have at `depth`.
TermStyle expectedStyle(uint8_t attr, Depth depth);
