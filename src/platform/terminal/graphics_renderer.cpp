#include "platform/terminal/graphics_renderer.h"

#include <chafa.h>

#include <algorithm>

#include "platform/terminal/kitty_image.h"
#include "platform/terminal/sixel_image.h"

std::string renderGraphics(const Framebuffer& fb, TerminalGraphics mode, GraphicsArea area,
                           ColourDepth depth, SymbolSet symbols,
                           const TerminalCapabilities& capabilities) {
  if (area.cols <= 0 || area.rows <= 0) return {};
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

TerminalGraphics detectTerminalGraphics(char** envp) {
  for (char** e = envp; e && *e; ++e) {
    std::string_view var = *e;
    if (var.starts_with("TMUX=") || var.starts_with("TERM=screen") || var.starts_with("TERM=tmux"))
      return TerminalGraphics::Symbols;
  }
  ChafaTermDb* db = chafa_term_db_new();
  ChafaTermInfo* info = chafa_term_db_detect(db, envp);
  TerminalGraphics mode = TerminalGraphics::Symbols;
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1))
    mode = TerminalGraphics::Kitty;
  else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS))
    mode = TerminalGraphics::Sixel;
  chafa_term_info_unref(info);
  chafa_term_db_unref(db);
  return mode;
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
