/*
 * Builds the bytes that draw a framebuffer as symbols, sixel or kitty output, and decides which of
 * the three a terminal gets. renderPicture puts a prefix before the drawing, and both it and the
 * public renderGraphics end in the file-local overload, which fits the picture to the area and
 * hands it to the encoder for the mode. No state is kept between calls, so what the terminal
 * already shows has to come in through shown.
 */
#include "platform/terminal/graphics_renderer.h"

#include <algorithm>

#include "platform/terminal/kitty_image.h"
#include "platform/terminal/sixel_image.h"

namespace {
// Clears the screen and leaves the cursor hidden at the top-left, where a
// picture starts.
constexpr std::string_view kClearForPicture = "\x1b[0m\x1b[?25l\x1b[2J\x1b[H";
// The pen reset and the cursor hidden, the screen left as it is.
constexpr std::string_view kOverForPicture = "\x1b[0m\x1b[?25l";

// Declared ahead because both public functions call it before its body; the seventh parameter,
// shown, tells it from the public overload.
std::string renderGraphics(const Framebuffer& fb, TerminalGraphics mode, GraphicsArea area,
                           ColourDepth depth, SymbolSet symbols,
                           const TerminalCapabilities& capabilities, const ShownGrid* shown);
}  // namespace

std::string renderPicture(const Framebuffer& fb, TerminalGraphics mode, GraphicsArea area,
                          ColourDepth depth, SymbolSet symbols,
                          const TerminalCapabilities& capabilities, const ShownGrid* shown) {
  std::string cleared(kClearForPicture);
  // The delete must precede the drawing, or it would remove the new image as well.
  if (mode == TerminalGraphics::Kitty) cleared += kDeleteKittyImages;
  cleared += renderGraphics(fb, mode, area, depth, symbols, capabilities, nullptr);
  if (mode != TerminalGraphics::Symbols || !shown) return cleared;
  // This prefix neither clears nor homes the cursor, so it is 7 bytes shorter than
  // kClearForPicture. Both versions are built in full to compare lengths, and a tie goes to the
  // cleared one.
  std::string over(kOverForPicture);
  over += renderGraphics(fb, mode, area, depth, symbols, capabilities, shown);
  return over.size() < cleared.size() ? over : cleared;
}

std::string renderGraphics(const Framebuffer& fb, TerminalGraphics mode, GraphicsArea area,
                           ColourDepth depth, SymbolSet symbols,
                           const TerminalCapabilities& capabilities) {
  return renderGraphics(fb, mode, area, depth, symbols, capabilities, nullptr);
}

namespace {
std::string renderGraphics(const Framebuffer& fb, TerminalGraphics mode, GraphicsArea area,
                           ColourDepth depth, SymbolSet symbols,
                           const TerminalCapabilities& capabilities, const ShownGrid* shown) {
  if (area.cols <= 0 || area.rows <= 0) return {};
  // Taken before the area is capped below, so that renderSymbols still learns the terminal's full
  // size beside the reduced area.cols.
  const PictureTerminal terminal{depth, capabilities, area.cols, area.rows};
  if (mode == TerminalGraphics::Symbols) {
    // A cell smaller than a pixel shows nothing more, and a window of more
    // cells than that would only cost time and memory.
    area.cols = std::min(area.cols, kGraphicsWidth);
    area.rows = std::min(area.rows, kGraphicsHeight);
  }
  // Sixel takes the fit in pixels, kitty in cells.
  GraphicsFit fit = fitPicture(area);
  switch (mode) {
    case TerminalGraphics::Sixel:
      return sixelImage(fb, fit.width, fit.height);
    case TerminalGraphics::Kitty:
      return kittyImage(fb, fit.cols, fit.rows);
    case TerminalGraphics::Symbols:
      break;
  }
  return renderSymbols(fb, fit, area.cols, terminal, symbols, shown);
}
}  // namespace

// One matching entry is enough: TMUX= rules images out whatever TERM says. Prefixes also catch
// variants such as TERM=screen-256color. A null envp gives true.
bool mayAskForImages(char** envp) {
  for (char** e = envp; e && *e; ++e) {
    std::string_view var = *e;
    if (var.starts_with("TMUX=") || var.starts_with("TERM=screen") ||
        var.starts_with("TERM=tmux") || var.starts_with("TERM=linux"))
      return false;
  }
  return true;
}

TerminalGraphics graphicsAnswered(bool kitty, bool sixel) {
  if (kitty) return TerminalGraphics::Kitty;
  return sixel ? TerminalGraphics::Sixel : TerminalGraphics::Symbols;
}

namespace {

struct GraphicsName {
  std::string_view name;
  TerminalGraphics mode;
};

// Read in both directions, so a new mode needs a row here to be parsed and named.
constexpr GraphicsName kGraphicsNames[] = {
    {"symbols", TerminalGraphics::Symbols},
    {"sixel", TerminalGraphics::Sixel},
    {"kitty", TerminalGraphics::Kitty},
};

}  // namespace

// The match is exact and case-sensitive: "Sixel" gives nullopt.
std::optional<TerminalGraphics> parseTerminalGraphics(std::string_view value) {
  for (const GraphicsName& g : kGraphicsNames)
    if (g.name == value) return g.mode;
  return std::nullopt;
}

std::string_view terminalGraphicsName(TerminalGraphics mode) {
  for (const GraphicsName& g : kGraphicsNames)
    if (g.mode == mode) return g.name;
  return {};
}
