#pragma once
// The graphics screen as terminal output: Unicode symbols in colour, a sixel
// image or a kitty image, scaled to fit the terminal's cells.

#include <optional>
#include <string>
#include <string_view>

#include "platform/framebuffer.h"
#include "platform/terminal/colour_mode.h"

enum class TerminalGraphics { Symbols, Sixel, Kitty };

struct GraphicsArea {
  int cols;  // cells the picture may take
  int rows;
  // One cell's size in pixels, 0 when the terminal does not say.
  int cellWidth = 0;
  int cellHeight = 0;
};

// The bytes that draw the framebuffer from the cursor, which the caller has
// put at the top-left of the screen. Symbols keep the picture's proportions
// on cells of the given size (10x20 when unknown) in the colour depth given;
// rows end with CR LF, so the picture starts at column 1. Images also keep
// them and take at most the area given. Empty only for an area of no cells.
std::string renderGraphics(const Framebuffer& fb, TerminalGraphics mode, const GraphicsArea& area,
                           ColourDepth depth);

// kitty or sixel where the terminal database knows the environment's
// terminal to have them (kitty first), symbols elsewhere and always inside
// tmux or screen, which would not pass the images on. envp as environ.
TerminalGraphics detectTerminalGraphics(char** envp);

// The value of --graphics: "symbols", "sixel" or "kitty".
std::optional<TerminalGraphics> parseTerminalGraphics(std::string_view value);
