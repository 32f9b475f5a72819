/*
 * Works out a short byte sequence that takes a terminal from the screen it shows to a wanted one.
 * The encoder keeps a model of the terminal's cells, pen and cursor, and builds each candidate
 * output on a copy of it: redrawing in place, scrolling one row first or, on the first call,
 * clearing the screen. Rows are drawn from top to bottom, each starting from the pen and cursor
 * the one before left. The shortest candidate wins and its copy becomes the model, so the terminal
 * must be sent every result, in order. The meter plays the bytes on a second terminal to compare
 * screens.
 */
#include "floor_encoder.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/text/utf8.h"

namespace {

using Pen = TermStyle;
using Cursor = FloorEncoder::Cursor;

std::string number(int n) {
  return std::to_string(n);
}

// A no-break space counts as blank too. drawRow sends either as a plain space, one byte where
// U+00A0 takes two.
bool blank(const TermCell& c) {
  return c.ch == U' ' || c.ch == U'\u00A0';
}

size_t utf8Length(char32_t c) {
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// A cell written with pen shows as want.
bool writesAs(const Pen& pen, const TermCell& want) {
  return looksAlike(TermCell{blank(want) ? U' ' : want.ch, pen}, want);
}

// A cell erased with pen shows this.
TermCell erasedWith(const Pen& pen, bool bce) {
  TermCell c;
  // With bce an erased cell takes the pen's background and nothing else of it; without bce it is
  // the default cell whatever the pen.
  if (bce) c.style.bg = pen.bg;
  return c;
}

// The SGR parameters of a colour; `base` 30 for the foreground, 40 for the
// background.
std::string colour(const TermColour& c, int base) {
  switch (c.kind) {
    case TermColour::Default:
      return number(base + 9);
    case TermColour::Ansi:
      // Values from 8 up are the bright colours, which start at base + 60: 9 as a foreground gives
      // 30 + 60 + 9 - 8 = 91.
      return number(c.value < 8 ? base + static_cast<int>(c.value)
                                : base + 60 + static_cast<int>(c.value) - 8);
    case TermColour::Indexed:
      return number(base + 8) + ";5;" + number(static_cast<int>(c.value));
    case TermColour::Rgb:
      return number(base + 8) + ";2;" + number(static_cast<int>(c.value >> 16)) + ';' +
             number(static_cast<int>(c.value >> 8 & 0xFF)) + ';' +
             number(static_cast<int>(c.value & 0xFF));
  }
  return {};
}

}  // namespace

std::string sgrBetween(const TermStyle& from, const TermStyle& to) {
  if (from == to) return "";
  // Two parameter lists grow side by side: changes alters what differs, reset starts at 0 and sets
  // again what `to` has. From bold red to plain they are 22;39 and 0, so the reset is sent; from
  // plain to bold, 1 beats 0;1. On a tie the changes are sent.
  std::string changes, reset = "0";
  auto add = [](std::string& params, std::string_view p) {
    if (!params.empty()) params += ';';
    params += p;
  };
  const struct {
    uint16_t bit;
    const char *on, *off;
  } others[] = {{kItalic, "3", "23"},
                {kUnderline, "4", "24"},
                {kReverse, "7", "27"},
                {kHidden, "8", "28"},
                {kStrike, "9", "29"}};
  // 22 ends bold and dim both.
  const bool fromDim = from.other & kDim, toDim = to.other & kDim;
  // As 22 drops both, the one that should stay is set again: from bold and dim to dim alone gives
  // 22;2.
  if ((from.bold && !to.bold) || (fromDim && !toDim)) {
    add(changes, "22");
    if (to.bold) add(changes, "1");
    if (toDim) add(changes, "2");
  } else {
    if (to.bold && !from.bold) add(changes, "1");
    if (toDim && !fromDim) add(changes, "2");
  }
  if (to.bold) add(reset, "1");
  if (toDim) add(reset, "2");
  if (from.blink != to.blink) add(changes, to.blink ? "5" : "25");
  if (to.blink) add(reset, "5");
  for (const auto& o : others) {
    if ((from.other & o.bit) != (to.other & o.bit)) add(changes, to.other & o.bit ? o.on : o.off);
    if (to.other & o.bit) add(reset, o.on);
  }
  if (from.fg != to.fg) add(changes, colour(to.fg, 30));
  if (from.bg != to.bg) add(changes, colour(to.bg, 40));
  if (to.fg.kind != TermColour::Default) add(reset, colour(to.fg, 30));
  if (to.bg.kind != TermColour::Default) add(reset, colour(to.bg, 40));
  return "\x1b[" + (reset.size() < changes.size() ? reset : changes) + 'm';
}

namespace {

std::string sgr(const Pen& from, const Pen& to) {
  return sgrBetween(from, to);
}

// A number left out means 1, so column 1 is not written, nor is row 1 beside it.
std::string cup(int col, int row) {
  if (col == 1) return row == 1 ? "\x1b[H" : "\x1b[" + number(row) + "H";
  return "\x1b[" + number(row) + ';' + number(col) + 'H';
}

// Along a row from fromCol (0: not known) to col.
std::string across(int fromCol, int col) {
  if (fromCol == col) return "";
  // The absolute form works from an unknown column, so it is the first candidate, and a relative
  // one must be strictly shorter to replace it. From 4 to 5, ESC [ C takes 3 bytes against 4 for
  // ESC [ 5 G.
  std::string best = col == 1 ? "\r" : "\x1b[" + number(col) + 'G';
  auto consider = [&](std::string s) {
    if (s.size() < best.size()) best = std::move(s);
  };
  if (fromCol > 0 && col > fromCol)
    consider("\x1b[" + (col - fromCol == 1 ? std::string() : number(col - fromCol)) + 'C');
  if (fromCol > 0 && col < fromCol) {
    if (fromCol - col == 1) consider("\b");
    consider("\x1b[" + number(fromCol - col) + 'D');
  }
  return best;
}

// The absolute jump serves when the position is not known. After a row's last cell the row is
// known but the column is 0, and the start of the next row then costs two bytes, LF and CR.
std::string move(const Cursor& from, int col, int row) {
  if (from.row == row && from.col == col) return "";
  std::string best = cup(col, row);
  auto consider = [&](std::string s) {
    if (s.size() < best.size()) best = std::move(s);
  };
  if (from.row == row) consider(across(from.col, col));
  // LF keeps the column; the region is the whole screen here.
  if (from.row > 0 && from.row + 1 == row) consider("\n" + across(from.col, col));
  return best;
}

std::string repeat(int n) {
  return "\x1b[" + (n == 1 ? std::string() : number(n)) + 'b';
}

std::string eraseCells(int n) {
  return "\x1b[" + (n == 1 ? std::string() : number(n)) + 'X';
}

// The cost of a state that no path has reached yet.
constexpr size_t kNone = std::numeric_limits<size_t>::max();

}  // namespace

// One row by dynamic programming over its columns: the state is the column
// reached, whether the cursor stands on it, and the pen; the steps are to
// pass a cell that shows right, write one cell, write one and repeat it,
// erase a run or erase to the end.
std::string FloorEncoder::drawRow(State& s, const TermGrid& next, int row) const {
  const auto& want = next[row - 1];
  auto& shown = s.shown[row - 1];
  // The tables here count columns from 1, as the terminal does, while the cell vectors count from
  // 0; hence c - 1.
  std::vector<bool> need(cols_ + 2);
  bool any = false;
  for (int c = 1; c <= cols_; ++c) {
    need[c] = !looksAlike(shown[c - 1], want[c - 1]);
    any = any || need[c];
  }
  if (!any) return "";

  // The current pen comes first, so pen 0 is the one the search starts with.
  std::vector<Pen> pens = {s.pen};
  auto addPen = [&](const Pen& p) {
    if (std::find(pens.begin(), pens.end(), p) == pens.end()) pens.push_back(p);
  };
  for (const TermCell& c : want) addPen(c.style);
  // A blank may be written with any pen of its colour: the pens at hand
  // made to fit each blank colour of the row.
  const std::vector<Pen> base = pens;
  for (const TermCell& c : want) {
    if (!blank(c) || (c.style.other & kReverse)) continue;
    // The foreground stays that of the base pen. For a blank on green amid red text, red on green
    // changes only the background, and the red need not be set again afterwards. base is a copy
    // because addPen grows pens meanwhile. A pen that still does not fit fails the writesAs test
    // below.
    for (Pen p : base) {
      p.bg = c.style.bg;
      p.blink = c.style.blink;
      p.other = static_cast<uint16_t>((p.other & ~(kReverse | kUnderline)) |
                                      (c.style.other & kUnderline));
      addPen(p);
    }
  }
  const int n = static_cast<int>(pens.size());
  // Each pair of pens is priced once here, as the search asks for the same pairs at column after
  // column.
  std::vector<size_t> sgrCost(static_cast<size_t>(n * n));
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) sgrCost[a * n + b] = sgr(pens[a], pens[b]).size();

  // Per column: the pens that write it right, those that erase it right,
  // and how far runs of like cells and of erasable cells reach.
  std::vector<std::vector<int>> writers(cols_ + 1), erasers(cols_ + 1);
  // For the run of like cells starting at c, alikeEnd has its last column and lastNeedAlike the
  // last that needs drawing. If 3 to 10 are alike and only 3 to 7 need drawing, the entries for 3
  // are 10 and 7.
  std::vector<int> alikeEnd(cols_ + 2), lastNeedAlike(cols_ + 2);
  for (int c = 1; c <= cols_; ++c) {
    for (int t = 0; t < n; ++t) {
      if (writesAs(pens[t], want[c - 1])) writers[c].push_back(t);
      // Without bce the list stays empty, so neither erase step is tried in a row.
      if (caps_.bce && looksAlike(erasedWith(pens[t], true), want[c - 1])) erasers[c].push_back(t);
    }
    int e = c, last = c;
    while (e < cols_ && looksAlike(want[e], want[c - 1])) {
      ++e;
      if (need[e]) last = e;
    }
    alikeEnd[c] = e;
    lastNeedAlike[c] = last;
  }

  // The cheapest arrival found for one state. The real cursor is kept with it because it can lag
  // behind the column reached: passing or erasing cells does not move it.
  struct Step {
    size_t cost = kNone;
    Cursor cursor;
    int from = -1;  // index of the state before
    enum Kind { Pass, Write, Repeat, Erase, EraseToEnd } kind = Pass;
    int count = 0;  // cells repeated or erased
  };
  // Packs a state into one number, which the path reading below takes apart again. With 3 pens,
  // column 5, at 1 and pen 2 give (5 * 2 + 1) * 3 + 2 = 35; then 35 / 3 / 2 = 5 and 35 % 3 = 2.
  auto index = [&](int col, int at, int pen) { return (col * 2 + at) * n + pen; };
  std::vector<Step> dp(static_cast<size_t>((cols_ + 2) * 2 * n));
  dp[index(1, 1, 0)] = Step{0, s.cursor, -1, Step::Pass, 0};
  auto relax = [&](int col, int pen, size_t cost, Cursor cursor, int from, Step::Kind kind,
                   int count) {
    // 0 when the cursor stands on the column to be drawn next. Keeping the two cases apart lets a
    // path that has paid to be in place survive beside a cheaper one that still has to jump.
    int at = cursor.row == row && cursor.col == col ? 0 : 1;
    Step& st = dp[index(col, at, pen)];
    if (cost < st.cost) st = Step{cost, cursor, from, kind, count};
  };
  // Each step leads to a later column, so a column's states are final when its turn comes.
  for (int c = 1; c <= cols_; ++c) {
    for (int at = 0; at < 2; ++at) {
      for (int t = 0; t < n; ++t) {
        const int here = index(c, at, t);
        const Step& st = dp[here];
        if (st.cost == kNone) continue;
        if (!need[c]) relax(c + 1, t, st.cost, st.cursor, here, Step::Pass, 0);
        const size_t m = move(st.cursor, c, row).size();
        // Writing the last column leaves the cursor at the margin with a wrap pending, so its
        // column is noted as not known and no relative column step is taken from it.
        auto after = [&](int last) { return Cursor{last < cols_ ? last + 1 : 0, row}; };
        for (int u : writers[c]) {
          size_t lead = st.cost + m + sgrCost[t * n + u];
          size_t glyph = blank(want[c - 1]) ? 1 : utf8Length(want[c - 1].ch);
          relax(c + 1, u, lead + glyph, after(c), here, Step::Write, 0);
          // Only one-byte glyphs are repeated. Ten dashes cost 1 + 4 bytes, the glyph and ESC [ 9
          // b, instead of 10. Both ends are tried, since going on over cells already right may
          // save a later jump.
          if (caps_.rep && glyph == 1)
            for (int last : {lastNeedAlike[c], alikeEnd[c]})
              if (last > c)
                relax(last + 1, u, lead + 1 + repeat(last - c).size(), after(last), here,
                      Step::Repeat, last - c);
        }
        for (int u : erasers[c]) {
          size_t lead = st.cost + m + sgrCost[t * n + u];
          // The run goes on as far as this pen erases the cells right, also over cells that need
          // nothing, and is then cut back to the last that does.
          int end = c;
          while (end < cols_ && std::find(erasers[end + 1].begin(), erasers[end + 1].end(), u) !=
                                    erasers[end + 1].end())
            ++end;
          int last = c;
          for (int k = c; k <= end; ++k)
            if (need[k]) last = k;
          // Erasing leaves the cursor at c: columns 5 to 9 go with ESC [ 5 X, and the search
          // continues at column 10 with the cursor still at 5.
          if (caps_.ech)
            relax(last + 1, u, lead + eraseCells(last - c + 1).size(), Cursor{c, row}, here,
                  Step::Erase, last - c + 1);
          // ESC [ K takes 3 bytes for however many cells, but the pen has to suit every cell up to
          // the edge.
          if (caps_.el && end == cols_)
            relax(cols_ + 1, u, lead + 3, Cursor{c, row}, here, Step::EraseToEnd, 0);
        }
      }
    }
  }
  // The cheapest way past the last column wins, with whichever pen and cursor it ends; the next
  // row starts from those.
  int best = -1;
  for (int at = 0; at < 2; ++at)
    for (int t = 0; t < n; ++t) {
      int i = index(cols_ + 1, at, t);
      if (dp[i].cost != kNone && (best < 0 || dp[i].cost < dp[best].cost)) best = i;
    }

  // The steps back from the end, then their bytes forward.
  std::vector<int> path;
  for (int i = best; i >= 0; i = dp[i].from) path.push_back(i);
  std::reverse(path.begin(), path.end());
  std::string out;
  // path[0] is the start, which draws nothing. The bytes are the same strings, in the same order,
  // as were priced above: move, pen, then cell. A change to one side has to be made to the other.
  for (size_t k = 1; k < path.size(); ++k) {
    const int from = path[k - 1], to = path[k];
    const Step& step = dp[to];
    if (step.kind == Step::Pass) continue;
    const int col = from / n / 2;
    const Pen& pen = pens[to % n];
    out += move(dp[from].cursor, col, row);
    out += sgr(pens[from % n], pen);
    std::string glyph;
    appendUtf8(glyph, blank(want[col - 1]) ? U' ' : want[col - 1].ch);
    if (step.kind == Step::Write) out += glyph;
    if (step.kind == Step::Repeat) out += glyph + repeat(step.count);
    if (step.kind == Step::Erase) out += eraseCells(step.count);
    if (step.kind == Step::EraseToEnd) out += "\x1b[K";
  }
  s.pen = pens[best % n];
  s.cursor = dp[best].cursor;
  // The wanted row is noted even where a blank was written with another pen, since later
  // comparisons ask only whether cells look alike.
  shown = want;
  return out;
}

std::string FloorEncoder::drawChanges(State& s, const TermGrid& next) const {
  std::string out;
  for (int row = 1; row <= rows_; ++row) out += drawRow(s, next, row);
  return out;
}

std::string FloorEncoder::encode(const TermGrid& next) {
  // The pens worth clearing or scrolling in with: the current one, and the
  // current one in each blank colour the rows `first`..`last` want.
  auto fillPens = [&](const Pen& current, int first, int last) {
    std::vector<Pen> out = {current};
    if (!caps_.bce) return out;
    for (int r = first; r <= last; ++r)
      for (const TermCell& c : next[r - 1]) {
        // Filling gives a cell no more than a background, so a blank that blinks, is underlined or
        // has another such attribute suggests no pen.
        if (!blank(c) || c.style.blink || c.style.other) continue;
        Pen p = current;
        p.bg = c.style.bg;
        if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
      }
    return out;
  };
  std::string best;
  State bestState;
  bool found = false;
  // A candidate of equal length does not replace the one held, so the plain redraw is preferred to
  // a scroll that saves nothing.
  auto consider = [&](std::string bytes, State& st) {
    if (found && bytes.size() >= best.size()) return;
    best = std::move(bytes);
    bestState = st;
    found = true;
  };

  if (!started_) {
    started_ = true;
    // The terminal's pen is taken to be the default here. The cursor is not known, so the first
    // move is an absolute one.
    for (const Pen& pen : fillPens(Pen{}, 1, rows_)) {
      State st;
      st.pen = pen;
      st.shown.assign(rows_, std::vector<TermCell>(cols_, erasedWith(pen, caps_.bce)));
      std::string bytes = sgr(Pen{}, pen) + "\x1b[2J";
      bytes += drawChanges(st, next);
      consider(std::move(bytes), st);
    }
    state_ = bestState;
    return best;
  }

  State plain = state_;
  consider(drawChanges(plain, next), plain);
  // Rows that moved one up or down, as runs.
  for (int shift : {1, -1}) {
    auto moved = [&](int r) {
      // With shift 1 the wanted row r has to look like the old row r + 1, so the content went up;
      // with -1 it went down.
      int from = r + shift;
      if (from < 1 || from > rows_) return false;
      for (int c = 0; c < cols_; ++c)
        if (!looksAlike(next[r - 1][c], state_.shown[from - 1][c])) return false;
      return true;
    };
    auto unchanged = [&](int r) {
      for (int c = 0; c < cols_; ++c)
        if (!looksAlike(next[r - 1][c], state_.shown[r - 1][c])) return false;
      return true;
    };
    for (int r = 1; r <= rows_;) {
      if (!moved(r)) {
        ++r;
        continue;
      }
      int first = r, last = r;
      // Rows at either end that already look right are cut off to narrow the region. Neighbouring
      // rows that are alike, such as empty ones, count as moved though nothing changed; a run of
      // only those shrinks to one row and is skipped.
      for (; r <= rows_ && moved(r); ++r) last = r;
      while (first < last && unchanged(first)) ++first;
      while (last > first && unchanged(last)) --last;
      if (unchanged(first)) continue;
      const bool up = shift > 0;
      // The region takes in one more row, where the content came from. If wanted rows 3 to 9 are
      // old rows 4 to 10, the region is 3 to 10 and row 10 comes in blank; on the way down, wanted
      // rows 4 to 10 give the same region and row 3 comes in.
      const int top = up ? first : first - 1, bottom = up ? last + 1 : last;
      const int incoming = up ? bottom : top;
      for (const Pen& pen : fillPens(state_.pen, incoming, incoming)) {
        State st = state_;
        // The pen is set before the scroll because under bce the incoming row takes its
        // background.
        std::string bytes = sgr(st.pen, pen);
        st.pen = pen;
        const bool whole = top == 1 && bottom == rows_;
        if (!whole) bytes += "\x1b[" + number(top) + ';' + number(bottom) + 'r';
        // LF scrolls only from the bottom row of the region and ESC M only from its top, so the
        // cursor is put there first.
        bytes += up ? cup(1, bottom) + "\n" : cup(1, top) + "\x1bM";
        if (!whole) bytes += "\x1b[r";  // which homes the cursor
        st.cursor = whole ? Cursor{1, up ? bottom : top} : Cursor{1, 1};
        // Each loop runs in the direction that reads a row before overwriting it.
        if (up)
          for (int k = top; k < bottom; ++k) st.shown[k - 1] = st.shown[k];
        else
          for (int k = bottom; k > top; --k) st.shown[k - 1] = st.shown[k - 2];
        std::ranges::fill(st.shown[incoming - 1], erasedWith(pen, caps_.bce));
        // Whatever the scroll did not put right, often the incoming row, is drawn as usual, and
        // its bytes count against this candidate.
        bytes += drawChanges(st, next);
        consider(std::move(bytes), st);
      }
    }
  }
  state_ = bestState;
  return best;
}

size_t FloorMeter::burst(std::string_view out) {
  program_.feed(out);
  std::string bytes = floor_.encode(program_.cells());
  floorTerminal_.feed(bytes);
  // The first difference is kept, so a later burst that matches does not hide it.
  if (mismatch_.empty()) mismatch_ = firstDifference(floorTerminal_.cells(), program_.cells());
  return bytes.size();
}
