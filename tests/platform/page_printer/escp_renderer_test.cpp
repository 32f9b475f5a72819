// The ESC/P page renderer on hand-made streams: where each command puts the
// next character or dot, page breaks, and streams that end or go wrong.

#include "platform/page_printer/escp_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp866.h"
#include "platform/text/utf8.h"

namespace {

using std::string;

// A page as lines: "page", then "x,y wW [biu] text" for each run of
// characters side by side in one style, and "image x,y uU CxB" for each bit
// image (C columns, B bands).
std::vector<string> layout(const RenderedJob& job) {
  std::vector<string> out;
  for (const PrintedPage& page : job.pages) {
    out.push_back("page");
    // Points at the last string in the list. A push may move the strings, so the pointer is set
    // again right after each push that starts a run. Both pointers start out null on every page,
    // so no run crosses a page.
    string* run = nullptr;
    const PrintedChar* prev = nullptr;
    // A run goes on only if the character starts exactly where the last one ended. After a
    // backspace it does not: in "AB\bC" the C is at 72, not 144, and gets an entry of its own.
    for (const PrintedChar& c : page.chars) {
      if (!prev || c.y != prev->y || c.style != prev->style || c.width != prev->width ||
          c.x != prev->x + prev->width) {
        string style;
        if (c.style & kStyleBold) style += 'b';
        if (c.style & kStyleItalic) style += 'i';
        if (c.style & kStyleUnderline) style += 'u';
        out.push_back(std::to_string(c.x) + "," + std::to_string(c.y) + " w" +
                      std::to_string(c.width) + (style.empty() ? "" : " " + style) + " ");
        run = &out.back();
      }
      // Written as UTF-8 so that the expected strings can hold the letters as they are read.
      appendUtf8(*run, kCp866ToUnicode[c.code]);
      prev = &c;
    }
    // Images come after all the page's characters, whatever their order in the stream, and the
    // expected lists have to follow that.
    for (const BitImage& image : page.images)
      out.push_back("image " + std::to_string(image.x) + "," + std::to_string(image.y) + " u" +
                    std::to_string(image.columnUnits) + " " + std::to_string(image.columns) + "x" +
                    std::to_string(image.bands));
  }
  return out;
}

// The length is taken from size(), so zero bytes inside the stream reach the renderer like any
// others.
std::vector<string> render(const string& stream, Paper paper = Paper::A4) {
  return layout(
      renderEscpJob({reinterpret_cast<const uint8_t*>(stream.data()), stream.size()}, paper));
}

// ESC is joined on at run time because a hex escape takes in every hex digit after it: "\x1bE" in
// one literal would be a single escape, not ESC and E.
string esc(const string& rest) {
  return "\x1b" + rest;
}
// A string made from a literal ends at its first zero byte, so counts such as {3, 0} have to be
// built from numbers.
string bytes(std::initializer_list<int> list) {
  string s;
  for (int b : list) s += static_cast<char>(b);
  return s;
}

struct Case {
  const char* name;
  string stream;
  std::vector<string> expected;
};

// Shown in failure messages. The names have spaces and punctuation, which GoogleTest does not take
// in test names, so the tests themselves are only numbered.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// The five tables below share this one test body; the prefix of each instantiation tells them
// apart.
class RendererCases : public ::testing::TestWithParam<Case> {};

TEST_P(RendererCases, LaysOutThePage) {
  EXPECT_EQ(render(GetParam().stream), GetParam().expected);
}

// Pica is 72 units of 1/720 inch, a line of 1/6 inch 36 units of 1/216.
const Case kTextCases[] = {
    {"CP866 letters at 10 cpi", "AБ"_cp866, {"page", "0,0 w72 AБ"}},
    {"LF returns to the left margin", "AB\nC", {"page", "0,0 w72 AB", "0,36 w72 C"}},
    {"CR returns without a feed", "AB\rC", {"page", "0,0 w72 AB", "0,0 w72 C"}},
    {"BS steps back one character", "AB\bC", {"page", "0,0 w72 AB", "72,0 w72 C"}},
    {"BS stops at the left margin", "\b\bA", {"page", "0,0 w72 A"}},
    {"HT to the next stop of 8 columns",
     "A\tB\tC",
     {"page", "0,0 w72 A", "576,0 w72 B", "1152,0 w72 C"}},
    {"emphasized on and off",
     "A" + esc("E") + "B" + esc("F") + "C",
     {"page", "0,0 w72 A", "72,0 w72 b B", "144,0 w72 C"}},
    {"double-strike on and off",
     esc("G") + "A" + esc("H") + "B",
     {"page", "0,0 w72 b A", "72,0 w72 B"}},
    {"underline with 1 and '1', off with 0",
     esc("-\x01") + "A" + esc("-0") + "B" + esc("-1") + "C",
     {"page", "0,0 w72 u A", "72,0 w72 B", "144,0 w72 u C"}},
    {"italic on and off", esc("4") + "A" + esc("5") + "B", {"page", "0,0 w72 i A", "72,0 w72 B"}},
    {"double width", esc("W\x01") + "AB" + esc("W0") + "C", {"page", "0,0 w144 AB", "288,0 w72 C"}},
    {"SI condensed at 17.1 cpi, DC2 back",
     "\x0f"
     "AB\x12"
     "C",
     {"page", "0,0 w42 AB", "84,0 w72 C"}},
    {"SO widens until the line feed",
     "\x0e"
     "A\nB",
     {"page", "0,0 w144 A", "0,36 w72 B"}},
    {"ESC @ ends every style and the spacing",
     esc("E") + esc("4") + esc("W1") + esc("0") + "A" + esc("@") + "B\nC",
     {"page", "0,0 w144 bi A", "144,0 w72 B", "0,36 w72 C"}},
    {"a full line goes on on the next",
     string(81, 'A'),
     {"page", "0,0 w72 " + string(80, 'A'), "0,36 w72 A"}},
    {"other control codes print nothing",
     bytes({0x07, 'A', 0x00, 0x11, 0x7F, 'B'}),
     {"page", "0,0 w72 AB"}},
};
// The numbers above follow from the 72-unit character: a tab stop is 8 * 72 = 576, double width
// 144, and condensed 720 / 17.1, about 42. A4's printable width of 8.27 - 0.25 inch is some 5774
// units, which takes 80 characters, so the 81st wraps.
INSTANTIATE_TEST_SUITE_P(Text, RendererCases, ::testing::ValuesIn(kTextCases));

// In units of 1/216 inch, 1/8 inch is 27, 7/72 is 21, and ESC A 12 gives 12 * 3 = 36. ESC J 0x64
// moves down 100 at once and leaves the line spacing alone, so the next line feed adds the usual
// 36 and ends at 136. The ESC 2 case sets 1/8 inch first, since the default alone would give the
// same result.
const Case kSpacingCases[] = {
    {"ESC 2: 1/6 inch", esc("0") + esc("2") + "A\nB", {"page", "0,0 w72 A", "0,36 w72 B"}},
    {"ESC 0: 1/8 inch", esc("0") + "A\nB", {"page", "0,0 w72 A", "0,27 w72 B"}},
    {"ESC 1: 7/72 inch", esc("1") + "A\nB", {"page", "0,0 w72 A", "0,21 w72 B"}},
    {"ESC A n: n/72 inch", esc("A\x0c") + "A\nB", {"page", "0,0 w72 A", "0,36 w72 B"}},
    {"ESC 3 n: n/216 inch",
     esc("3\x18") + "A\nB\nC",
     {"page", "0,0 w72 A", "0,24 w72 B", "0,48 w72 C"}},
    {"ESC J n: one feed, the column kept",
     "A" + esc("J\x64") + "B\nC",
     {"page", "0,0 w72 A", "72,100 w72 B", "0,136 w72 C"}},
};
INSTANTIATE_TEST_SUITE_P(Spacing, RendererCases, ::testing::ValuesIn(kSpacingCases));

// Counts of two bytes, low first.
const Case kCountCases[] = {
    {"ESC $ n: from the left margin in 1/60 inch",
     "A" + esc("$") + bytes({0x2C, 0x01}) + "B",
     {"page", "0,0 w72 A", "3600,0 w72 B"}},
    {"ESC \\ n: a signed move in 1/120 inch",
     "AB" + esc("\\") + bytes({0xFE, 0xFF}) + "C",
     {"page", "0,0 w72 AB", "132,0 w72 C"}},
    {"ESC ( c n: its n bytes skipped", esc("(t") + bytes({3, 0}) + "XYZB", {"page", "0,0 w72 B"}},
    {"ESC ^ m n: two bytes a column skipped",
     esc("^") + bytes({0, 2, 0}) + "WXYZB",
     {"page", "0,0 w72 B"}},
};
// Worked out: 0x2C, 0x01 is 300, and 300/60 inch is 5 inches or 3600 units. 0xFE, 0xFF is -2, and
// -2/120 inch is -12 units, so from 144 the head goes back to 132. ESC ^ counts columns, not
// bytes: two columns take the four bytes WXYZ.
INSTANTIATE_TEST_SUITE_P(Counts, RendererCases, ::testing::ValuesIn(kCountCases));

// The u number is the width of a column, 720 divided by the density: 60 dpi gives 12, 120 gives 6
// and 240 gives 3. An image moves the head on by its width, so the A after two columns of 12
// stands at 24.
const Case kImageCases[] = {
    {"ESC K: 60 dpi",
     esc("K\x02") + bytes({0, 0x80, 0x01}) + "A",
     {"page", "24,0 w72 A", "image 0,0 u12 2x1"}},
    {"ESC L: 120 dpi", esc("L\x02") + bytes({0, 1, 2}), {"page", "image 0,0 u6 2x1"}},
    {"ESC Y: 120 dpi", esc("Y\x01") + bytes({0, 1}), {"page", "image 0,0 u6 1x1"}},
    {"ESC Z: 240 dpi", esc("Z\x01") + bytes({0, 1}), {"page", "image 0,0 u3 1x1"}},
    {"ESC * densities 0 to 7",
     [] {
       string s;
       // One column in each density, each on its own line. The widths expected below, 12, 6, 6, 3,
       // 9, 10, 8 and 5, mean 60, 120, 120, 240, 80, 72, 90 and 144 dpi.
       for (int m = 0; m < 8; ++m) s += esc("*") + bytes({m, 1, 0, 0xFF}) + "\n";
       return s;
     }(),
     {"page", "image 0,0 u12 1x1", "image 0,36 u6 1x1", "image 0,72 u6 1x1", "image 0,108 u3 1x1",
      "image 0,144 u9 1x1", "image 0,180 u10 1x1", "image 0,216 u8 1x1", "image 0,252 u5 1x1"}},
    {"bands 8 dots apart make one image",
     esc("3\x18") + "  " + esc("L\x03") + bytes({0, 1, 2, 3}) + "\n  " + esc("L\x03") +
         bytes({0, 4, 5, 6}) + "\n",
     {"page", "0,0 w72   ", "0,24 w72   ", "image 144,0 u6 3x2"}},
    {"bands a line apart stay apart",
     esc("L\x01") + bytes({0, 1}) + "\n" + esc("L\x01") + bytes({0, 1}),
     {"page", "image 0,0 u6 1x1", "image 0,36 u6 1x1"}},
    {"columns past the right edge are dropped",
     string(79, ' ') + esc("K\x0a") + bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) + "B",
     {"page", "0,0 w72 " + string(79, ' '), "0,36 w72 B", "image 5688,0 u12 7x1"}},
    {"ESC ? gives ESC K another density",
     esc("?K\x03") + esc("K\x01") + bytes({0, 1}),
     {"page", "image 0,0 u3 1x1"}},
};
// Bands join when the feed equals their height: 24/216 inch is 8 dots of 1/72, while the usual 36
// leaves a gap. At the right edge, 79 spaces end at 5688 and seven columns of 12 reach 5772; an
// eighth would pass the width of about 5774. The three dropped columns still use up their bytes,
// so B prints as a letter, on the next line.
INSTANTIATE_TEST_SUITE_P(Images, RendererCases, ::testing::ValuesIn(kImageCases));

const Case kDamagedCases[] = {
    {"cut after ESC", "A\x1b", {"page", "0,0 w72 A"}},
    {"cut before a parameter", "A" + esc("3"), {"page", "0,0 w72 A"}},
    {"cut in an image's count", "A" + esc("L\x05"), {"page", "0,0 w72 A"}},
    {"an image count past the end draws what came",
     esc("L") + bytes({0x80, 0x02, 1, 2, 3}),
     {"page", "image 0,0 u6 3x1"}},
    {"an unknown ESC goes with the byte after it", esc("y") + "AB", {"page", "0,0 w72 AB"}},
    {"a known command takes its parameters", esc("xA") + esc("R\x41") + "B", {"page", "0,0 w72 B"}},
    {"tab settings end at their NUL", esc("D\x08\x10") + bytes({0}) + "B", {"page", "0,0 w72 B"}},
    {"a stream of nothing printable has no page", "\n\n" + esc("E") + esc("2"), {}},
};
// A cut stream keeps what was laid out before the cut. The count 0x80, 0x02 announces 640 columns,
// but only the three that came are drawn. In the last case line feeds and style changes alone open
// no page, unlike the form feeds tested next.
INSTANTIATE_TEST_SUITE_P(Damaged, RendererCases, ::testing::ValuesIn(kDamagedCases));

TEST(RendererPages, FormFeedEndsThePageEvenBlank) {
  EXPECT_EQ(render("A\fB"), (std::vector<string>{"page", "0,0 w72 A", "page", "0,0 w72 B"}));
  // Each leading form feed gives a blank sheet, while the last one ends the page with the A and
  // opens no further one.
  EXPECT_EQ(render("\f\fA\f"), (std::vector<string>{"page", "page", "page", "0,0 w72 A"}));
}

TEST(RendererPages, ANewPageWhenTheNextLineWouldPassTheBottom) {
  // 67 lines of 1/6 inch fit on A4 inside the printable edges, 63 on Letter.
  for (auto [paper, lines] : {std::pair{Paper::A4, 67}, std::pair{Paper::Letter, 63}}) {
    string stream;
    for (int i = 0; i < lines; ++i) stream += "A\n";
    std::vector<string> pages = render(stream + "B", paper);
    // One "page" entry, one entry for each line, then the second "page" and the B. So pages[lines]
    // is the last line of the first sheet, at (lines - 1) * 36.
    ASSERT_EQ(pages.size(), 1u + lines + 2u) << lines;
    EXPECT_EQ(pages[lines], "0," + std::to_string((lines - 1) * 36) + " w72 A");
    EXPECT_EQ(pages[lines + 1], "page");
    EXPECT_EQ(pages[lines + 2], "0,0 w72 B");
  }
}

TEST(RendererPages, ManyFormFeedsStopAtThePageLimit) {
  // Five form feeds more than the limit: the pages up to it are kept, and cutShort tells that the
  // rest was dropped.
  RenderedJob job = renderEscpJob(std::vector<uint8_t>(kMaxPages + 5, '\f'), Paper::A4);
  EXPECT_TRUE(job.cutShort);
  EXPECT_EQ(job.pages.size(), kMaxPages);
}

// Streams that never leave the first line: drawing them would take memory
// and time without end. What came before the limit is kept.
TEST(RendererPages, StrikingOverOnePlaceForEverStopsAtALimit) {
  // The carriage return that ends each unit brings the head back to the margin, so the output
  // piles up in one place and no page break ever comes to end it.
  auto repeat = [](const string& unit, size_t times) {
    std::vector<uint8_t> s;
    for (size_t i = 0; i < times; ++i) s.insert(s.end(), unit.begin(), unit.end());
    return s;
  };
  struct Limit {
    const char* what;
    std::vector<uint8_t> stream;
    size_t chars, images;
  } limits[] = {
      {"characters over each other", repeat("A\r", kMaxPageChars + 10), kMaxPageChars, 0},
      {"one-column images over each other",
       repeat(esc("K\x01") + bytes({0, 0xFF}) + "\r", kMaxImages + 10), 0, kMaxImages},
  };
  for (const Limit& l : limits) {
    SCOPED_TRACE(l.what);
    RenderedJob job = renderEscpJob(l.stream, Paper::A4);
    EXPECT_TRUE(job.cutShort);
    ASSERT_EQ(job.pages.size(), 1u);
    EXPECT_EQ(job.pages[0].chars.size(), l.chars);
    EXPECT_EQ(job.pages[0].images.size(), l.images);
  }
}

TEST(RendererPages, EachJobOfSeveralStartsASheetAtPowerOn) {
  // The first leaves emphasized on, 1/8 inch lines and the head mid-page.
  string first = esc("E") + esc("0") + "A\nB", second = "C\nD";
  // The spans only view the two strings, which therefore have to live until the jobs are rendered.
  std::span<const uint8_t> jobs[] = {
      {reinterpret_cast<const uint8_t*>(first.data()), first.size()},
      {reinterpret_cast<const uint8_t*>(second.data()), second.size()}};
  // The first job ends without a form feed, yet C opens a new sheet. It is not bold, and D is 36
  // units down rather than 27, so neither style nor spacing carries over.
  EXPECT_EQ(layout(renderEscpJobs(jobs, Paper::A4)),
            (std::vector<string>{"page", "0,0 w72 b A", "0,27 w72 b B", "page", "0,0 w72 C",
                                 "0,36 w72 D"}));
}

}  // namespace
