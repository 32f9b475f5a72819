#include "platform/terminal/graphics_renderer.h"

#include <chafa.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kDefaultCellWidth = 10;
constexpr int kDefaultCellHeight = 20;

// The framebuffer as packed RGB, each pixel in the colour it shows.
std::vector<guint8> rgbPixels(const Framebuffer& fb) {
  std::vector<guint8> rgb(static_cast<size_t>(kGraphicsWidth) * kGraphicsHeight * 3);
  guint8* p = rgb.data();
  for (int y = 0; y < kGraphicsHeight; ++y)
    for (int x = 0; x < kGraphicsWidth; ++x) {
      const Rgb& c = kVgaPalette[fb.shownAt(x, y)];
      *p++ = c.r;
      *p++ = c.g;
      *p++ = c.b;
    }
  return rgb;
}

ChafaCanvasMode canvasMode(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::TrueColour:
      return CHAFA_CANVAS_MODE_TRUECOLOR;
    case ColourDepth::Palette256:
      return CHAFA_CANVAS_MODE_INDEXED_240;  // the fixed colours, not the theme's 16
    case ColourDepth::Ansi16:
      return CHAFA_CANVAS_MODE_INDEXED_16;
    case ColourDepth::Ansi8:
      return CHAFA_CANVAS_MODE_INDEXED_8;
  }
  return CHAFA_CANVAS_MODE_TRUECOLOR;
}

ChafaPixelMode pixelMode(TerminalGraphics mode) {
  switch (mode) {
    case TerminalGraphics::Sixel:
      return CHAFA_PIXEL_MODE_SIXELS;
    case TerminalGraphics::Kitty:
      return CHAFA_PIXEL_MODE_KITTY;
    case TerminalGraphics::Symbols:
      break;
  }
  return CHAFA_PIXEL_MODE_SYMBOLS;
}

// Symbols come out one row a line with LF between rows; the terminal is in
// raw mode, where LF does not return the carriage.
std::string withCarriageReturns(const char* text, size_t length) {
  std::string out;
  out.reserve(length + length / 64);
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == '\n') out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace

std::string renderGraphics(const Framebuffer& fb, TerminalGraphics mode, const GraphicsArea& area,
                           ColourDepth depth) {
  if (area.cols <= 0 || area.rows <= 0) return {};
  int cellWidth = area.cellWidth > 0 ? area.cellWidth : kDefaultCellWidth;
  int cellHeight = area.cellHeight > 0 ? area.cellHeight : kDefaultCellHeight;
  int cols = area.cols, rows = area.rows;
  chafa_calc_canvas_geometry(kGraphicsWidth, kGraphicsHeight, &cols, &rows,
                             static_cast<gfloat>(cellWidth) / cellHeight, TRUE, FALSE);
  cols = std::clamp(cols, 1, area.cols);
  rows = std::clamp(rows, 1, area.rows);

  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, cols, rows);
  chafa_canvas_config_set_cell_geometry(config, cellWidth, cellHeight);
  chafa_canvas_config_set_pixel_mode(config, pixelMode(mode));
  chafa_canvas_config_set_canvas_mode(
      config, mode == TerminalGraphics::Symbols ? canvasMode(depth) : CHAFA_CANVAS_MODE_TRUECOLOR);
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  // Single-width symbols that common fonts have; no wide or ambiguous ones,
  // which would shift the rows.
  chafa_symbol_map_add_by_tags(
      symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER |
                                            CHAFA_SYMBOL_TAG_SPACE));
  chafa_symbol_map_remove_by_tags(
      symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_WIDE | CHAFA_SYMBOL_TAG_AMBIGUOUS));
  chafa_canvas_config_set_symbol_map(config, symbols);
  chafa_symbol_map_unref(symbols);

  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
  std::vector<guint8> rgb = rgbPixels(fb);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, rgb.data(), kGraphicsWidth,
                               kGraphicsHeight, kGraphicsWidth * 3);

  // The fallback terminal knows every sequence the modes need, so the output
  // depends on the mode chosen and not on the environment.
  ChafaTermDb* db = chafa_term_db_new();
  ChafaTermInfo* info = chafa_term_db_get_fallback_info(db);
  GString* printed = chafa_canvas_print(canvas, info);
  std::string out = mode == TerminalGraphics::Symbols
                        ? withCarriageReturns(printed->str, printed->len) + "\x1b[0m"
                        : std::string(printed->str, printed->len);
  g_string_free(printed, TRUE);
  chafa_term_info_unref(info);
  chafa_term_db_unref(db);
  chafa_canvas_unref(canvas);
  return out;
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

std::optional<TerminalGraphics> parseTerminalGraphics(std::string_view value) {
  if (value == "symbols") return TerminalGraphics::Symbols;
  if (value == "sixel") return TerminalGraphics::Sixel;
  if (value == "kitty") return TerminalGraphics::Kitty;
  return std::nullopt;
}
