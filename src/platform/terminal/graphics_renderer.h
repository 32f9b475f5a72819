#pragma once
// The graphics screen as terminal output: Unicode symbols in colour, a sixel
// image or a kitty image, scaled to fit the terminal's cells.

#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/framebuffer.h"
#include "platform/terminal/colour_mode.h"
#include "platform/terminal/picture_fit.h"
#include "platform/terminal/symbol_picture.h"
#include "platform/terminal/terminal_capabilities.h"

enum class TerminalGraphics { Symbols, Sixel, Kitty };

// Removes every image a kitty terminal holds.
inline constexpr std::string_view kDeleteKittyImages = "\x1b_Ga=d\x1b\\";

// The bytes that draw the framebuffer from the cursor, which the caller has
// put at the top-left of the screen, keeping its proportions on cells of the
// size given (10x20 when unknown) and taking at most the area given.
// Symbols, in the colour depth given, end their rows with CR LF, so the
// picture starts at column 1, and show the screen's strings as text, which
// may run on to the area's right edge. Sixel keeps the 16 colours; kitty
// sends the framebuffer as it is, for the terminal to scale. Symbols take at
// most a cell a pixel, an image at most kMaxImageHeight pixels, whatever size
// the terminal says it has. Symbols use the capabilities given, the area's
// columns taken as the terminal's width, and may erase what lies outside the
// picture back to the terminal's own colours. Empty only for an area of no
// cells.
std::string renderGraphics(const Framebuffer& fb, TerminalGraphics mode, GraphicsArea area,
                           ColourDepth depth, SymbolSet symbols = SymbolSet::Blocks,
                           const TerminalCapabilities& capabilities = {});

// What the terminal host sends to show the framebuffer in place of what the
// terminal shows, from wherever the cursor stands: the screen cleared and
// the picture drawn from its top-left, or, for symbols over a terminal
// whose cells are known (shown not null), only the cells that look
// different, where that is shorter. The cursor is hidden.
std::string renderPicture(const Framebuffer& fb, TerminalGraphics mode, GraphicsArea area,
                          ColourDepth depth, SymbolSet symbols,
                          const TerminalCapabilities& capabilities, const ShownGrid* shown);

// Whether the terminal is asked which images it shows: not inside tmux or
// screen, which would not pass them on, nor on the Linux console, which has
// none. envp as environ.
bool mayAskForImages(char** envp);

// kitty where the terminal answered kitty's graphics query (kitty first),
// sixel where its device attributes name sixel graphics, symbols elsewhere.
TerminalGraphics graphicsAnswered(bool kitty, bool sixel);

// The value of --graphics: "symbols", "sixel" or "kitty".
std::optional<TerminalGraphics> parseTerminalGraphics(std::string_view value);
// The same name for a mode.
std::string_view terminalGraphicsName(TerminalGraphics mode);
