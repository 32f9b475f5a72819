#include "platform/terminal/symbol_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/terminal/text_cells.h"
#include "platform/text/cp866.h"

namespace {

// A cell is judged on an 8x8 grid of sub-cells.
constexpr int kGrid = 8;

using Grid = std::array<float, kGrid * kGrid>;

// Shares are compared softened over a few sub-cells, so that a symbol that
// shows a thin line half a cell away counts as nearer than one that shows
// the same amount of colour somewhere else.
Grid softened(const Grid& g) {
  constexpr float kWeights[] = {1, 2, 3, 2, 1};
  auto pass = [&](const Grid& in, bool alongRows) {
    Grid out{};
    for (int y = 0; y < kGrid; ++y)
      for (int x = 0; x < kGrid; ++x) {
        float sum = 0, weight = 0;
        for (int k = -2; k <= 2; ++k) {
          int xx = alongRows ? x + k : x, yy = alongRows ? y : y + k;
          if (xx < 0 || xx >= kGrid || yy < 0 || yy >= kGrid) continue;
          sum += kWeights[k + 2] * in[yy * kGrid + xx];
          weight += kWeights[k + 2];
        }
        out[y * kGrid + x] = sum / weight;
      }
    return out;
  };
  return pass(pass(g, true), false);
}

// Where a grid's colour lies down and across the cell: the running share of
// its rows and of its columns. Their differences measure how far colour has
// to move to turn one shape into another, so that a thin line is matched by
// a thin line half a cell away and not by a sliver at right angles to it.
struct Profiles {
  std::array<float, kGrid> rows{}, cols{};
};

Profiles profilesOf(const Grid& g) {
  Profiles p;
  float total = 0;
  for (int y = 0; y < kGrid; ++y)
    for (int x = 0; x < kGrid; ++x) {
      p.rows[y] += g[y * kGrid + x];
      p.cols[x] += g[y * kGrid + x];
      total += g[y * kGrid + x];
    }
  if (total <= 0) return {};
  for (int i = 1; i < kGrid; ++i) {
    p.rows[i] += p.rows[i - 1];
    p.cols[i] += p.cols[i - 1];
  }
  for (int i = 0; i < kGrid; ++i) {
    p.rows[i] /= total;
    p.cols[i] /= total;
  }
  return p;
}

// Weight of a sub-cell's move against a sub-cell's wrong colour.
constexpr float kMoveWeight = 2.0f;

// What a symbol shows in each sub-cell: the share of the foreground colour.
struct Symbol {
  char32_t ch;
  Grid share;
  bool twoColours;  // shows both colours (not the blank, not the full block)
  Grid soft{};
  Profiles profiles{};
};

constexpr uint64_t rect(int x0, int y0, int x1, int y1) {  // x1, y1 past the end
  uint64_t bits = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) bits |= uint64_t{1} << (y * kGrid + x);
  return bits;
}

Symbol masked(char32_t ch, uint64_t bits) {
  Symbol s{ch, {}, bits != 0 && bits != ~uint64_t{0}};
  for (int i = 0; i < kGrid * kGrid; ++i) s.share[i] = bits >> i & 1 ? 1.0f : 0.0f;
  s.soft = softened(s.share);
  s.profiles = profilesOf(s.share);
  return s;
}

Symbol shade(char32_t ch, float share) {
  Symbol s{ch, {}, true};
  s.share.fill(share);
  s.soft = s.share;
  s.profiles = profilesOf(s.share);
  return s;
}

constexpr uint64_t kUpperLeft = rect(0, 0, 4, 4), kUpperRight = rect(4, 0, 8, 4),
                   kLowerLeft = rect(0, 4, 4, 8), kLowerRight = rect(4, 4, 8, 8);

std::vector<Symbol> consoleBlocks() {
  return {masked(U' ', 0),
          masked(U'█', ~uint64_t{0}),
          masked(U'▀', rect(0, 0, 8, 4)),
          masked(U'▄', rect(0, 4, 8, 8)),
          masked(U'▌', rect(0, 0, 4, 8)),
          masked(U'▐', rect(4, 0, 8, 8)),
          shade(U'░', 0.25f),
          shade(U'▒', 0.5f),
          shade(U'▓', 0.75f)};
}

std::vector<Symbol> allBlocks() {
  std::vector<Symbol> s = consoleBlocks();
  for (int n = 1; n < kGrid; ++n) {
    if (n != 4) s.push_back(masked(U'▁' + (n - 1), rect(0, kGrid - n, 8, 8)));  // lower n/8
    if (n != 4) s.push_back(masked(U'▏' - (n - 1), rect(0, 0, n, 8)));          // left n/8
  }
  s.push_back(masked(U'▔', rect(0, 0, 8, 1)));
  s.push_back(masked(U'▕', rect(7, 0, 8, 8)));
  s.push_back(masked(U'▖', kLowerLeft));
  s.push_back(masked(U'▗', kLowerRight));
  s.push_back(masked(U'▘', kUpperLeft));
  s.push_back(masked(U'▝', kUpperRight));
  s.push_back(masked(U'▙', kUpperLeft | kLowerLeft | kLowerRight));
  s.push_back(masked(U'▚', kUpperLeft | kLowerRight));
  s.push_back(masked(U'▛', kUpperLeft | kUpperRight | kLowerLeft));
  s.push_back(masked(U'▜', kUpperLeft | kUpperRight | kLowerRight));
  s.push_back(masked(U'▞', kUpperRight | kLowerLeft));
  s.push_back(masked(U'▟', kUpperRight | kLowerLeft | kLowerRight));
  return s;
}

const std::vector<Symbol>& symbolsOf(SymbolSet set) {
  static const std::vector<Symbol> console = consoleBlocks(), all = allBlocks();
  return set == SymbolSet::ConsoleBlocks ? console : all;
}

// How much of each pixel column (or row) falls into each sub-cell of a cell
// spanning [from, from + size) pixels.
struct Overlap {
  int pixel;
  int sub;
  float weight;
};

std::vector<Overlap> overlaps(double from, double size, int pixels) {
  std::vector<Overlap> out;
  double step = size / kGrid;
  for (int sub = 0; sub < kGrid; ++sub) {
    double a = from + sub * step, b = a + step;
    for (int p = static_cast<int>(std::floor(a)); p < b && p < pixels; ++p) {
      double w = std::min<double>(b, p + 1) - std::max<double>(a, p);
      if (w > 1e-9) out.push_back({p, sub, static_cast<float>(w / step)});
    }
  }
  return out;
}

// One cell's pixels: how much of it each colour covers, and where.
class CellColours {
 public:
  CellColours(const std::vector<uint8_t>& picture, std::span<const Overlap> xs,
              std::span<const Overlap> ys)
      : picture_(picture), xs_(xs), ys_(ys) {
    // Most cells are of one colour: found without weighing each pixel.
    uint8_t first = at(xs.front(), ys.front());
    bool one = true;
    for (const Overlap& y : ys)
      for (const Overlap& x : xs) one = one && at(x, y) == first;
    if (one) {
      total[first] = kGrid * kGrid;
      return;
    }
    for (const Overlap& y : ys)
      for (const Overlap& x : xs) total[at(x, y)] += x.weight * y.weight;
  }

  // The colour's share of each sub-cell.
  Grid shareOf(int colour) const {
    Grid share{};
    for (const Overlap& y : ys_)
      for (const Overlap& x : xs_)
        if (at(x, y) == colour) share[y.sub * kGrid + x.sub] += x.weight * y.weight;
    return share;
  }

  std::array<float, 16> total{};  // in sub-cells

 private:
  uint8_t at(const Overlap& x, const Overlap& y) const {
    return picture_[static_cast<size_t>(y.pixel) * kGraphicsWidth + x.pixel];
  }
  const std::vector<uint8_t>& picture_;
  std::span<const Overlap> xs_, ys_;
};

// The shown colour of every pixel, the strings' own pixels taken out: they
// are shown as text.
std::vector<uint8_t> pictureWithoutText(const Framebuffer& fb) {
  std::vector<uint8_t> picture(static_cast<size_t>(kGraphicsWidth) * kGraphicsHeight);
  for (int y = 0; y < kGraphicsHeight; ++y)
    for (int x = 0; x < kGraphicsWidth; ++x)
      picture[static_cast<size_t>(y) * kGraphicsWidth + x] = fb.shownAt(x, y);
  for (const GraphicsText& t : fb.texts) {
    int right = std::min(kGraphicsWidth, t.x + t.glyphWidth * static_cast<int>(t.text.size()));
    int bottom = std::min(kGraphicsHeight, t.y + t.glyphHeight);
    for (int y = std::max(0, t.y); y < bottom; ++y)
      for (int x = std::max(0, t.x); x < right; ++x) {
        uint8_t& p = picture[static_cast<size_t>(y) * kGraphicsWidth + x];
        if (p == t.colour) p = fb.background;
      }
  }
  return picture;
}

struct Choice {
  char32_t ch;
  uint8_t fg, bg;
};

// The two colours that cover most of the cell, and the symbol that shows
// them best. A second colour of at least half a sub-cell is never dropped, so
// thin lines stay.
Choice choose(const CellColours& cell, const std::vector<Symbol>& symbols) {
  int bg = 0, fg = -1;
  for (int c = 1; c < 16; ++c)
    if (cell.total[c] > cell.total[bg]) bg = c;
  for (int c = 0; c < 16; ++c)
    if (c != bg && cell.total[c] > 0 && (fg < 0 || cell.total[c] > cell.total[fg])) fg = c;
  if (fg < 0) return {U' ', static_cast<uint8_t>(bg), static_cast<uint8_t>(bg)};
  bool keepBoth = cell.total[fg] >= 0.5f;
  Grid fgShare = cell.shareOf(fg), bgShare = cell.shareOf(bg);
  Profiles profiles = profilesOf(fgShare);
  fgShare = softened(fgShare);
  bgShare = softened(bgShare);
  const Symbol* best = nullptr;
  float bestCost = 0;
  for (const Symbol& s : symbols) {
    if (keepBoth && !s.twoColours) continue;
    float cost = 0;
    for (int i = 0; i < kGrid * kGrid; ++i)
      cost += std::abs(fgShare[i] - s.soft[i]) + std::abs(bgShare[i] - (1.0f - s.soft[i]));
    for (int i = 0; i < kGrid; ++i)
      cost += kMoveWeight * (std::abs(profiles.rows[i] - s.profiles.rows[i]) +
                             std::abs(profiles.cols[i] - s.profiles.cols[i]));
    if (!best || cost < bestCost) {
      best = &s;
      bestCost = cost;
    }
  }
  return {best->ch, static_cast<uint8_t>(fg), static_cast<uint8_t>(bg)};
}

// The colour under a string's characters: what covers most of the cell
// besides the string's own colour.
uint8_t backgroundUnder(const CellColours& cell, uint8_t textColour, uint8_t fallback) {
  int best = -1;
  for (int c = 0; c < 16; ++c)
    if (c != textColour && cell.total[c] > 0 && (best < 0 || cell.total[c] > cell.total[best]))
      best = c;
  return best < 0 ? fallback : static_cast<uint8_t>(best);
}

struct TextCell {
  char32_t ch = 0;  // 0: the picture shows here
  uint8_t colour = 0;
};

}  // namespace

std::string renderSymbols(const Framebuffer& fb, const GraphicsFit& fit, int maxCols,
                          const PictureTerminal& terminal, SymbolSet set, const ShownGrid* shown) {
  maxCols = std::max(maxCols, fit.cols);
  std::vector<TextCell> text(static_cast<size_t>(maxCols) * fit.rows);
  std::vector<int> rowWidth(fit.rows, fit.cols);
  for (const PlacedText& t : placeTexts(fb.texts, fit.cols, fit.rows, maxCols)) {
    for (size_t i = 0; i < t.text.size(); ++i)
      text[static_cast<size_t>(t.row) * maxCols + t.col + i] = {
          kCp866ToUnicode[static_cast<uint8_t>(t.text[i])], t.colour};
    rowWidth[t.row] = std::max(rowWidth[t.row], t.col + static_cast<int>(t.text.size()));
  }

  const std::vector<Symbol>& symbols = symbolsOf(set);
  std::vector<uint8_t> picture = pictureWithoutText(fb);
  double cellWidth = static_cast<double>(kGraphicsWidth) / fit.cols;
  double cellHeight = static_cast<double>(kGraphicsHeight) / fit.rows;
  std::vector<std::vector<Overlap>> xs(fit.cols);
  for (int c = 0; c < fit.cols; ++c) xs[c] = overlaps(c * cellWidth, cellWidth, kGraphicsWidth);

  std::vector<PictureRow> rows(fit.rows);
  for (int r = 0; r < fit.rows; ++r) {
    std::vector<Overlap> ys = overlaps(r * cellHeight, cellHeight, kGraphicsHeight);
    PictureRow& row = rows[r];
    row.resize(rowWidth[r]);
    for (int c = 0; c < rowWidth[r]; ++c) {
      const TextCell& t = text[static_cast<size_t>(r) * maxCols + c];
      if (c >= fit.cols) {  // past the picture's right edge
        row[c] = {t.ch ? t.ch : U' ', t.ch ? t.colour : fb.background, fb.background};
        continue;
      }
      CellColours cell(picture, xs[c], ys);
      if (t.ch) {
        row[c] = {t.ch, t.colour, backgroundUnder(cell, t.colour, fb.background)};
      } else {
        Choice choice = choose(cell, symbols);
        row[c] = {choice.ch, choice.fg, choice.bg};
      }
    }
  }
  return shown ? writePictureCellsOver(rows, terminal, *shown) : writePictureCells(rows, terminal);
}
