#include "platform/page_printer/escp_renderer.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

constexpr uint8_t kEsc = 0x1B;

// Character widths in 1/720 inch.
constexpr int kPica = 72;            // 10 cpi
constexpr int kElite = 60;           // 12 cpi
constexpr int kCondensed = 42;       // 17.1 cpi
constexpr int kCondensedElite = 36;  // 20 cpi
constexpr int kTabColumns = 8;

// Line spacings in 1/216 inch.
constexpr int kSixthInch = 36;
constexpr int kEighthInch = 27;
constexpr int kSevenDots = 21;

// Column distances in 1/720 inch of the ESC * densities 0..7: 60, 120, 120,
// 240, 80, 72, 90 and 144 dots per inch.
constexpr int kDensityUnits[] = {12, 6, 6, 3, 9, 10, 8, 5};

// The commands that are known but leave nothing on paper, by the byte after
// ESC, with the number of their parameter bytes.
constexpr std::string_view kSkippedCommands[] = {
    "O6789<T#=>g",                  // none
    "USxkRtlQNjpwamqrs/iI %u\x19",  // one
    "efc",                          // two
    ":",                            // three
};

// -1 where the command is not known.
int skippedParams(uint8_t c) {
  for (size_t n = 0; n < std::size(kSkippedCommands); ++n)
    if (kSkippedCommands[n].find(static_cast<char>(c)) != std::string_view::npos)
      return static_cast<int>(n);
  return -1;
}

bool flagOn(uint8_t n) {
  return n == 1 || n == '1';
}

class Renderer {
 public:
  explicit Renderer(Paper paper)
      : width_(paperGeometry(paper).printableWidth),
        height_(paperGeometry(paper).printableHeight) {}

  // One job, from the top of a new sheet and the state at power-on.
  void render(std::span<const uint8_t> job) {
    in_ = job;
    pos_ = 0;
    x_ = y_ = 0;
    reset();
    while (pos_ < in_.size() && !out_.cutShort) step();
    if (!page_.blank() && !out_.cutShort) newPage();
  }

  RenderedJob finish() { return std::move(out_); }

 private:
  // The next byte, or nothing at the end of the job.
  std::optional<uint8_t> next() {
    if (pos_ >= in_.size()) return std::nullopt;
    return in_[pos_++];
  }
  // A count sent low byte first, or nothing when the job ends within it.
  std::optional<unsigned> next16() {
    auto lo = next();
    auto hi = next();
    if (!lo || !hi) return std::nullopt;
    return *lo + 256u * *hi;
  }
  // Skips n bytes; false when the job ends first.
  bool skip(size_t n) {
    if (in_.size() - pos_ < n) {
      pos_ = in_.size();
      return false;
    }
    pos_ += n;
    return true;
  }

  void step() {
    uint8_t b = *next();
    switch (b) {
      case 0x08:
        x_ = std::max(0, x_ - charWidth());
        return;
      case 0x09:
        tab();
        return;
      case 0x0A:
      case 0x0B:
        lineFeed();
        return;
      case 0x0C:
        formFeed();
        return;
      case 0x0D:
        x_ = 0;
        return;
      case 0x0E:
        lineWide_ = true;
        return;
      case 0x0F:
        condensed_ = true;
        return;
      case 0x12:
        condensed_ = false;
        return;
      case 0x14:
        lineWide_ = false;
        return;
      case kEsc:
        escape();
        return;
      default:
        // The other control codes ring, select or clear the buffer: nothing on paper.
        if (b >= 0x20 && b != 0x7F) printChar(b);
    }
  }

  void escape() {
    auto c = next();
    if (!c) return;
    switch (*c) {
      case '@':
        reset();
        return;
      case 'E':
        emphasized_ = true;
        return;
      case 'F':
        emphasized_ = false;
        return;
      case 'G':
        doubleStrike_ = true;
        return;
      case 'H':
        doubleStrike_ = false;
        return;
      case '4':
        italic_ = true;
        return;
      case '5':
        italic_ = false;
        return;
      case 'M':
        elite_ = true;
        return;
      case 'P':
        elite_ = false;
        return;
      case 0x0F:
        condensed_ = true;
        return;
      case 0x0E:
        lineWide_ = true;
        return;
      case '0':
        spacing_ = kEighthInch;
        return;
      case '1':
        spacing_ = kSevenDots;
        return;
      case '2':
        spacing_ = kSixthInch;
        return;
      case '-':
        if (auto n = next()) underline_ = flagOn(*n);
        return;
      case 'W':
        if (auto n = next()) wide_ = flagOn(*n);
        return;
      case '3':
        if (auto n = next()) spacing_ = *n;
        return;
      case 'A':
        if (auto n = next()) spacing_ = *n * kDotRowUnits;
        return;
      case 'J':
        if (auto n = next()) feed(*n);
        return;
      case '!':
        if (auto n = next()) masterSelect(*n);
        return;
      case 'K':
      case 'L':
      case 'Y':
      case 'Z':
        bitImage(densityOf(*c));
        return;
      case '*':
        if (auto m = next()) bitImage(*m);
        return;
      case '^':
        columnsOf(2);
        return;  // 9-pin images: two bytes a column
      case '?':
        reassignDensity();
        return;
      case '$':
        absolutePosition();
        return;
      case '\\':
        relativePosition();
        return;
      case 'C':
        if (auto n = next(); n && *n == 0) next();
        return;  // page length
      case 'B':
        skipUntilNul(16);
        return;  // vertical tabs
      case 'D':
        skipUntilNul(32);
        return;  // horizontal tabs
      case 'b':
        if (next()) skipUntilNul(16);
        return;  // tabs of a channel
      case '&':
        downloadCharacters();
        return;
      case '(':
        extendedCommand();
        return;
      default: {
        int n = skippedParams(*c);
        // Unknown: the byte after ESC goes with it, as a printer drops it.
        if (n > 0) skip(static_cast<size_t>(n));
      }
    }
  }

  int charWidth() const {
    int w = condensed_ ? (elite_ ? kCondensedElite : kCondensed) : (elite_ ? kElite : kPica);
    return wide_ || lineWide_ ? 2 * w : w;
  }

  uint8_t style() const {
    return static_cast<uint8_t>((emphasized_ || doubleStrike_ ? kStyleBold : 0) |
                                (italic_ ? kStyleItalic : 0) | (underline_ ? kStyleUnderline : 0));
  }

  void printChar(uint8_t code) {
    int w = charWidth();
    if (x_ + w > width_) lineFeed();  // the line is full: the printer starts the next
    if (out_.cutShort) return;
    if (page_.chars.size() >= kMaxPageChars) return stop();
    // Blanks too: a copy of the text keeps its spaces.
    page_.chars.push_back({x_, y_, code, style(), static_cast<uint8_t>(w)});
    x_ += w;
  }

  void tab() {
    int stop = kTabColumns * charWidth();
    int to = (x_ / stop + 1) * stop;
    if (to <= width_) x_ = to;
  }

  void lineFeed() {
    x_ = 0;
    lineWide_ = false;
    feed(spacing_);
  }

  // Paper moved up by units: a new page when the next line would pass the
  // bottom of the printable area.
  void feed(int units) {
    y_ += units;
    if (y_ + std::max(spacing_, kBandUnits) > height_) newPage();
  }

  void formFeed() {
    x_ = 0;
    lineWide_ = false;
    newPage();
  }

  void newPage() {
    if (out_.pages.size() >= kMaxPages) {
      out_.cutShort = true;
      return;
    }
    out_.pages.push_back(std::move(page_));
    page_ = {};
    y_ = 0;
  }

  // A limit is reached: the page so far is the last.
  void stop() {
    if (out_.pages.size() < kMaxPages && !page_.blank()) out_.pages.push_back(std::move(page_));
    page_ = {};
    out_.cutShort = true;
  }

  void reset() {
    emphasized_ = doubleStrike_ = italic_ = underline_ = false;
    wide_ = lineWide_ = condensed_ = elite_ = false;
    spacing_ = kSixthInch;
    std::copy(std::begin(kDefaultDensities), std::end(kDefaultDensities), densities_);
  }

  void masterSelect(uint8_t n) {
    elite_ = n & 0x01;
    condensed_ = n & 0x04;
    emphasized_ = n & 0x08;
    doubleStrike_ = n & 0x10;
    wide_ = n & 0x20;
    italic_ = n & 0x40;
    underline_ = n & 0x80;
  }

  // ESC K, L, Y and Z in the order of densities_.
  static constexpr std::string_view kImageCommands = "KLYZ";
  uint8_t densityOf(uint8_t c) const {
    return densities_[kImageCommands.find(static_cast<char>(c))];
  }

  void reassignDensity() {
    auto c = next();
    auto m = next();
    if (!c || !m) return;
    size_t command = kImageCommands.find(static_cast<char>(*c));
    if (command != std::string_view::npos && *m < std::size(kDensityUnits))
      densities_[command] = *m;
  }

  // The column count of a graphics command, and its data skipped.
  void columnsOf(size_t bytesPerColumn) {
    if (!next()) return;
    if (auto count = next16()) skip(*count * bytesPerColumn);
  }

  void bitImage(uint8_t density) {
    auto columnCount = next16();
    if (!columnCount) return;
    size_t count = *columnCount;
    if (density >= std::size(kDensityUnits)) {
      skip(count * (density >= 32 ? 3 : 1));  // a 24-pin or unknown density: not drawn
      return;
    }
    // What the job holds of the columns is drawn; what passes the right
    // edge is dropped, as the head cannot reach it.
    size_t present = std::min(count, in_.size() - pos_);
    const uint8_t* data = in_.data() + pos_;
    pos_ += present;
    int units = kDensityUnits[density];
    int fits = std::max(0, (width_ - x_) / units);
    int columns = static_cast<int>(std::min<size_t>(present, static_cast<size_t>(fits)));
    if (columns > 0) addBand(data, columns, units);
    x_ = static_cast<int>(std::min<size_t>(width_, x_ + count * units));
  }

  // A band right under the last image, as wide and as dense, extends it: a
  // raster sent band by band stays one picture.
  void addBand(const uint8_t* data, int columns, int units) {
    if (!page_.images.empty()) {
      BitImage& last = page_.images.back();
      if (last.x == x_ && last.columnUnits == units && last.columns == columns &&
          last.y + last.bands * kBandUnits == y_) {
        last.bytes.insert(last.bytes.end(), data, data + columns);
        ++last.bands;
        return;
      }
    }
    if (images_ >= kMaxImages) return stop();
    ++images_;
    page_.images.push_back({x_, y_, units, columns, 1, std::vector<uint8_t>(data, data + columns)});
  }

  // ESC $: from the left margin in 1/60 inch.
  void absolutePosition() {
    auto n = next16();
    if (!n) return;
    int to = static_cast<int>(*n) * 12;
    if (to <= width_) x_ = to;
  }

  // ESC \: a signed move in 1/120 inch.
  void relativePosition() {
    auto n = next16();
    if (!n) return;
    int to = x_ + static_cast<int16_t>(*n) * 6;
    if (to >= 0 && to <= width_) x_ = to;
  }

  void skipUntilNul(int most) {
    for (int i = 0; i <= most; ++i) {
      auto b = next();
      if (!b || *b == 0) return;
    }
  }

  // ESC & 0 n m, then for each character n..m an attribute byte and eleven
  // columns.
  void downloadCharacters() {
    auto zero = next();
    auto from = next();
    auto to = next();
    if (!zero || !from || !to || *to < *from) return;
    skip((*to - *from + 1u) * 12);
  }

  // ESC ( c nL nH and nL + 256 nH bytes.
  void extendedCommand() {
    if (!next()) return;
    if (auto length = next16()) skip(*length);
  }

  static constexpr uint8_t kDefaultDensities[4] = {0, 1, 2, 3};

  std::span<const uint8_t> in_;
  size_t pos_ = 0;
  const int width_;
  const int height_;
  RenderedJob out_;
  PrintedPage page_;
  size_t images_ = 0;  // of all the pages
  int x_ = 0, y_ = 0;
  int spacing_ = kSixthInch;
  bool emphasized_ = false, doubleStrike_ = false, italic_ = false, underline_ = false;
  bool wide_ = false, lineWide_ = false, condensed_ = false, elite_ = false;
  uint8_t densities_[4] = {0, 1, 2, 3};
};

}  // namespace

RenderedJob renderEscpJob(std::span<const uint8_t> job, Paper paper) {
  return renderEscpJobs({&job, 1}, paper);
}

RenderedJob renderEscpJobs(std::span<const std::span<const uint8_t>> jobs, Paper paper) {
  Renderer renderer(paper);
  for (std::span<const uint8_t> job : jobs) renderer.render(job);
  return renderer.finish();
}
