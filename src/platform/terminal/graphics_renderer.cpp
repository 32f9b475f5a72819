/*
 * Draws the framebuffer as a sixel image, a kitty image or coloured symbols, and settles which of
 * these a terminal gets. Drawing first fits the picture to the area in cells, then hands it to the
 * encoder for the mode. The other functions decide from the environment whether to query the
 * terminal, turn its answers into a mode, and map modes to and from their option names.
 */
#include "platform/terminal/graphics_renderer.h"

#include <algorithm>

#include "platform/terminal/kitty_image.h"
#include "platform/terminal/sixel_image.h"

std::string renderGraphics(const Framebuffer& fb, TerminalGraphics mode, GraphicsArea area,
                           ColourDepth depth, SymbolSet symbols,
                           const TerminalCapabilities& capabilities) {
  if (area.cols <= 0 || area.rows <= 0) return {};
  // Built before the limits below, so it keeps the full area while the fit uses the smaller one.
  const PictureTerminal terminal{depth, capabilities, area.cols, area.rows};
  if (mode == TerminalGraphics::Symbols) {
    // A cell smaller than a pixel shows nothing more, and a window of more
    // cells than that would only cost time and memory.
    area.cols = std::min(area.cols, kGraphicsWidth);
    area.rows = std::min(area.rows, kGraphicsHeight);
  }
  GraphicsFit fit = fitPicture(area);
  switch (mode) {
    case TerminalGraphics::Sixel:
      return sixelImage(fb, fit.width, fit.height);
    case TerminalGraphics::Kitty:
      return kittyImage(fb, fit.cols, fit.rows);
    case TerminalGraphics::Symbols:
      break;
  }
  return renderSymbols(fb, fit, area.cols, terminal, symbols);
}

bool mayAskForImages(char** envp) {
  for (char** e = envp; e && *e; ++e) {
    std::string_view var = *e;
    // Prefixes also catch longer values such as TERM=screen-256color; a null envp skips the loop
    // and gives true.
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

constexpr GraphicsName kGraphicsNames[] = {
    {"symbols", TerminalGraphics::Symbols},
    {"sixel", TerminalGraphics::Sixel},
    {"kitty", TerminalGraphics::Kitty},
};

}  // namespace

// The match is exact, so "Sixel" or an empty value gives nullopt.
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
