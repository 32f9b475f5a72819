#include "platform/page_printer/paragraph_breaks.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr const char* kSpace = " ";
constexpr const char* kNoBreakSpace = "\u00A0";
constexpr const char* kSoftHyphen = "\u00AD";
constexpr const char* kWordJoiner = "\u2060";  // keeps the hyphen of a double word from a break
// A line may come this close to the width: what is measured on one line and
// what Pango sets on many may differ by a rounding.
constexpr double kSafetyPt = 0.5;
// What a divided word costs, beside a line's stretch: as much as a line
// stretched by four fifths of a space; two in a row cost more.
constexpr double kDivisionCost = 2500;
constexpr double kDivisionsInARowCost = 10000;
// A paragraph's last line of a word or two, or of the end of a divided word,
// stands out: what such an end costs.
constexpr double kShortLastLinePt = 60;
constexpr double kShortLastLineCost = 5000;
constexpr double kDividedBeforeLastLineCost = 5000;

// A place the paragraph may break at, in the text with every space made a
// no-break one (the measured text).
struct Break {
  enum Kind { Space, SoftHyphen, Hyphen } kind;
  size_t textAt;         // the space, soft hyphen or hyphen in the text
  size_t measuredAt;     // and in the measured text: where the line ends
  size_t measuredAfter;  // where the next one starts
  // The line ends in a divided word: a soft hyphen (drawn as a hyphen) or
  // the hyphen of a double word.
  bool division() const { return kind != Space; }
};

bool isLetterByte(const std::string& text, size_t i) {
  const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

double xAt(PangoLayout* layout, size_t index) {
  PangoRectangle pos;
  pango_layout_index_to_pos(layout, static_cast<int>(index), &pos);
  return static_cast<double>(pos.x) / PANGO_SCALE;
}

}  // namespace

std::string evenlyBroken(cairo_t* cr, const std::string& text, const TextStyle& style,
                         double widthPt) {
  // The measured text and the places to break.
  std::string measured;
  std::vector<Break> breaks;
  std::vector<size_t> stretchable;  // where the measured text's no-break spaces are
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, 1, kSpace) == 0) {
      breaks.push_back({Break::Space, i, measured.size(), measured.size() + 2});
      stretchable.push_back(measured.size());
      measured += kNoBreakSpace;
      i += 1;
    } else if (text.compare(i, 2, kNoBreakSpace) == 0) {
      stretchable.push_back(measured.size());
      measured += kNoBreakSpace;
      i += 2;
    } else if (text.compare(i, 2, kSoftHyphen) == 0) {
      breaks.push_back({Break::SoftHyphen, i, measured.size(), measured.size() + 2});
      measured += kSoftHyphen;
      i += 2;
    } else if (text[i] == '-' && i > 0 && isLetterByte(text, i - 1) && isLetterByte(text, i + 1)) {
      breaks.push_back({Break::Hyphen, i, measured.size() + 1, measured.size() + 4});
      measured += std::string("-") + kWordJoiner;
      i += 1;
    } else {
      measured += text[i++];
    }
  }
  if (breaks.empty()) return text;
  TextStyle line = style;
  line.justify = false;
  TextLayout one = layoutText(cr, measured, line, 0);
  const double spaceWidth =
      std::max(1.0, layoutWidth(layoutText(cr, kNoBreakSpace, line, 0).get()));
  const double hyphenWidth = layoutWidth(layoutText(cr, "-", line, 0).get());
  const double end = layoutWidth(one.get());
  auto spacesBetween = [&](size_t from, size_t to) {
    size_t n = 0;
    for (size_t at : stretchable) n += at >= from && at < to;
    return n;
  };

  // best[k]: the least cost of the paragraph up to break k - 1 (0 the
  // start), and the break before it; k == breaks.size() + 1 is the end.
  const size_t n = breaks.size();
  const double none = std::numeric_limits<double>::infinity();
  std::vector<double> best(n + 2, none);
  std::vector<size_t> from(n + 2, 0);
  best[0] = 0;
  for (size_t k = 1; k <= n + 1; ++k) {
    const bool last = k == n + 1;
    const double lineEnd = last ? end : xAt(one.get(), breaks[k - 1].measuredAt);
    const size_t endIndex = last ? measured.size() : breaks[k - 1].measuredAt;
    for (size_t j = k; j-- > 0;) {
      if (best[j] == none) continue;
      const size_t startIndex = j == 0 ? 0 : breaks[j - 1].measuredAfter;
      const double start = xAt(one.get(), startIndex);  // the first line's after its indent
      const double room = widthPt - (j == 0 ? style.firstLineIndent : 0) - kSafetyPt;
      const double natural =
          lineEnd - start + (!last && breaks[k - 1].kind == Break::SoftHyphen ? hyphenWidth : 0);
      if (natural > room) break;  // and longer still from earlier breaks
      double cost = 0;
      if (last) {
        if (natural < kShortLastLinePt && j > 0) cost += kShortLastLineCost;
        if (j > 0 && breaks[j - 1].division()) cost += kDividedBeforeLastLineCost;
      } else {
        const size_t spaces = spacesBetween(startIndex, endIndex);
        const double stretch = spaces == 0 ? 10 : (room - natural) / (spaces * spaceWidth);
        cost = std::pow(1 + 100 * std::pow(stretch, 3), 2);
        if (breaks[k - 1].division()) {
          cost += kDivisionCost;
          if (j > 0 && breaks[j - 1].division()) cost += kDivisionsInARowCost;
        }
      }
      if (best[j] + cost < best[k]) best[k] = best[j] + cost, from[k] = j;
    }
  }
  if (best[n + 1] == none) return text;

  std::vector<bool> chosen(n, false);
  for (size_t k = from[n + 1]; k > 0; k = from[k]) chosen[k - 1] = true;
  std::string out;
  size_t copied = 0;
  for (size_t b = 0; b < n; ++b) {
    out.append(text, copied, breaks[b].textAt - copied);
    switch (breaks[b].kind) {
      case Break::Space:
        out += chosen[b] ? kSpace : kNoBreakSpace;
        copied = breaks[b].textAt + 1;
        break;
      case Break::SoftHyphen:
        out += chosen[b] ? kSoftHyphen : "";
        copied = breaks[b].textAt + 2;
        break;
      case Break::Hyphen:
        out += chosen[b] ? "-" : std::string("-") + kWordJoiner;
        copied = breaks[b].textAt + 1;
        break;
    }
  }
  out.append(text, copied, std::string::npos);
  // Pango breaks only where it is let: where it sets the lines otherwise
  // all the same (a measure off), its own breaks stand.
  size_t lines = 1;
  for (bool c : chosen) lines += c;
  TextLayout set = layoutText(cr, out, style, widthPt);
  return static_cast<size_t>(pango_layout_get_line_count(set.get())) == lines ? out : text;
}
