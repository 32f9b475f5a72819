/*
 * Exercises the scrolling list picker with scripted keys and reads the page and the bar back from
 * the screen instead of from the picker's state. makeItems() must come before pick(), as it builds
 * the numbered items that itemOnRow() later recognises by their text. Tests of paging stop the
 * picker with runToWait while its window is still up; tests of results and of the restored screen
 * let it return. Window rows count from 1, and row r is screen row kTop + r.
 */
#include "tui/list_picker.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/keyboard/keys.h"
#include "platform/screen/console.h"
#include "platform/screen/screen.h"
#include "support/key_names.h"
#include "support/pc_test.h"
#include "tui/draw_box.h"

namespace {

using namespace keys;

// The tested-persons list: column 10, rows 6..20, grey rows, cyan bar.
constexpr int kLeft = 10, kTop = 6, kBottom = 20;
// barRow() finds the bar by its attribute, so kSelected must differ from kNormal.
constexpr uint8_t kNormal = 0x70, kSelected = 0x30, kFrame = 0x70;

class ListPickerTest : public PcTest {
 protected:
  // Needs a count of at least 1, because the last item is resized. Its text is cut or padded to
  // exactly width, and the others are cut to at most that, so width alone decides how wide the box
  // gets: five items of width 7 end with "Item 5*".
  void makeItems(int count, int width = 7) {
    texts_.clear();
    for (int i = 1; i <= count; ++i) {
      std::string s = "Item " + std::to_string(i);
      texts_.push_back(s.substr(0, i == count ? width : std::min<size_t>(s.size(), width)));
    }
    texts_.back().resize(width, '*');  // the longest item sets the width
    // The pointers are taken only after texts_ is complete, since growing the vector or a string
    // could move the characters they point to.
    items_.clear();
    for (const std::string& s : texts_) items_.push_back(s.c_str());
  }
  int pick(int initial = 1, uint16_t flags = kBoxShadow, int left = kLeft, int bottom = kBottom) {
    return listPicker(items_.data(), static_cast<int>(items_.size()),
                      {.left = left,
                       .top = kTop,
                       .bottom = bottom,
                       .normalAttr = kNormal,
                       .selectedAttr = kSelected,
                       .frameAttr = kFrame,
                       .initial = initial,
                       .flags = flags});
  }
  int width() const {
    size_t w = 0;
    for (const std::string& s : texts_) w = std::max(w, s.size());
    return static_cast<int>(w);
  }
  // Text of window row r without the fill columns, trimmed at the right.
  std::string rowText(int r) const {
    // Column kLeft holds the frame and kLeft + 1 a fill column, so the text starts at kLeft + 2.
    // With a width of 7 that is columns 12 to 18.
    std::string t = text(kTop + r, kLeft + 2, kLeft + 1 + width());
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
    // empty string.
    return t.substr(0, t.find_last_not_of(' ') + 1);
  }
  // The number of the item on window row r, read back from the screen.
  int itemOnRow(int r) const {
    // Both sides are trimmed before comparing, so padding does not matter; 0 means that no item
    // matches the row.
    std::string t = rowText(r);
    for (size_t i = 0; i < texts_.size(); ++i)
      if (t == texts_[i].substr(0, texts_[i].find_last_not_of(' ') + 1))
        return static_cast<int>(i) + 1;
    return 0;
  }
  int barRow(int rows) const {
    int found = 0;
    for (int r = 1; r <= rows; ++r)
      if (attr(kLeft + 2, kTop + r) == kSelected) found = found ? -1 : r;
    return found;
  }

  std::vector<std::string> texts_;
  // Points into texts_ and is valid until the next makeItems().
  std::vector<const char*> items_;
};

TEST_F(ListPickerTest, KeyTableOnTwentyItemsInThirteenRows) {
  struct Case {
    const char* name;
    int initial;
    std::vector<KeyEvent> keys;
    int pageTop, barItem;
  };
  // Rows 7 to 19 make a page of 13. The initial item goes on the first row if a full page follows
  // it: 3 gives page 3 to 15. Otherwise the last page is shown, so 15 and 20 both open on 8 to 20.
  // PgDn from item 13 aims at 26, stops at 20 and puts 8 at the top.
  const Case cases[] = {
      {"PgDn to the page's bottom", 1, {PgDn}, 1, 13},
      {"PgDn again turns a page", 1, {PgDn, PgDn}, 8, 20},
      {"PgUp to the page's top", 1, {PgDn, PgDn, PgUp}, 8, 8},
      {"PgUp again turns back", 1, {PgDn, PgDn, PgUp, PgUp}, 1, 1},
      {"Down on the last row scrolls", 1, {PgDn, Down}, 2, 14},
      {"Up on the first row scrolls", 20, {PgUp, Up}, 7, 7},
      {"Down between rows", 1, {Down, Down}, 1, 3},
      {"End", 1, {End}, 8, 20},
      {"Home from the first page", 5, {Home}, 1, 1},
      {"Home after scrolling", 1, {End, Home}, 1, 1},
      {"End from the last page", 15, {End}, 8, 20},
      {"Up on item 1", 1, {Up, PgUp, Home}, 1, 1},
      {"Down on the last item", 20, {Down, PgDn, End}, 8, 20},
      {"initial on the last page", 20, {}, 8, 20},
      {"initial at count-rows+1", 8, {}, 8, 8},
      {"initial below count-rows", 3, {}, 3, 3},
      {"plain keys do nothing",
       1,
       {character('a'), character('7'), Tab, Backspace, Space, Left, Right, Del},
       1,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeItems(20);
    restart(c.keys);
    runToWait([&] { pick(c.initial); });
    EXPECT_EQ(itemOnRow(1), c.pageTop);
    EXPECT_EQ(itemOnRow(13), c.pageTop + 12);
    EXPECT_EQ(barRow(13), c.barItem - c.pageTop + 1);
    // The fill columns keep the list's background on every row, scrolled or not.
    EXPECT_TRUE(allAttr(kLeft + 1, kTop + 1, kLeft + 1, kTop + 13, 0x77));
    // The right fill column, with the background colour as its foreground too: 0x70 becomes 0x77.
    EXPECT_TRUE(allAttr(kLeft + 2 + width(), kTop + 1, kLeft + 2 + width(), kTop + 13, 0x77));
  }
}

// 40 items in 13 rows, the bar on each row of a page at the list's top, in
// its middle and at its end. PgDn off the last row moves the page down by
// exactly 13 rows, up to the list's end; from any other row it takes the bar
// to the page's last row. PgUp is the same upwards.
TEST_F(ListPickerTest, PgDnAndPgUpTurnExactlyOnePageOnFortyItems) {
  constexpr int kCount = 40, kRows = 13;
  struct Page {
    const char* name;
    int top;
  };
  // No top here is beyond 28, the start of the last full page, so opening on item p.top puts it on
  // row 1.
  const Page pages[] = {{"first page", 1},
                        {"second page", 2},
                        {"middle", 14},
                        {"near the end", 16},
                        {"last page", kCount - kRows + 1}};
  for (const Page& p : pages)
    for (int row = 1; row <= kRows; ++row)
      for (bool down : {true, false}) {
        SCOPED_TRACE(testing::Message()
                     << p.name << ", bar on row " << row << ", " << (down ? "PgDn" : "PgUp"));
        // Without a page turn the bar just goes to the page's edge. With top 14 and the bar on row
        // 13, item 26, PgDn leads to 39 and top 27, a full 13 rows. With top 16 the bar is on 28,
        // the target 41 is cut to 40, and the page moves only to top 28.
        int wantTop = p.top, wantBar = down ? p.top + kRows - 1 : p.top;
        if (down && row == kRows) {
          wantBar = std::min(p.top + kRows - 1 + kRows, kCount);
          wantTop = wantBar - kRows + 1;
        } else if (!down && row == 1) {
          wantTop = wantBar = std::max(p.top - kRows, 1);
        }
        makeItems(kCount);
        // row - 1 Downs bring the bar from row 1 to the wanted row without scrolling.
        std::vector<KeyEvent> keys(static_cast<size_t>(row - 1), Down);
        keys.push_back(down ? PgDn : PgUp);
        restart(keys);
        runToWait([&] { pick(p.top); });
        EXPECT_EQ(itemOnRow(1), wantTop);
        EXPECT_EQ(itemOnRow(kRows), wantTop + kRows - 1);
        EXPECT_EQ(barRow(kRows), wantBar - wantTop + 1);
      }
}

TEST_F(ListPickerTest, ScrollingMovesTheRowsRatherThanRepaintingThem) {
  makeItems(20);
  const int markCol = kLeft + 3;
  // PgDn puts the bar on the last row, so the next Down must scroll. An attribute planted on row 5
  // in between survives, one row higher, only if the cells are moved; a repaint would set it back
  // to kNormal.
  host.press(PgDn).then([&] { textScreen().attrAt(markCol, kTop + 5) = 0x7E; }).press(Down);
  runToWait([&] { pick(); });
  EXPECT_EQ(attr(markCol, kTop + 4), 0x7E);
  EXPECT_EQ(itemOnRow(4), 5);
  EXPECT_EQ(itemOnRow(13), 14);
}

TEST_F(ListPickerTest, ResultsAndLeaving) {
  struct Case {
    std::vector<KeyEvent> keys;
    int result;
  };
  const Case cases[] = {{{Esc}, 0},
                        {{F1}, -1},
                        {{Enter}, 1},
                        {{Down, Down, Enter}, 3},
                        {{End, Up, Enter}, 19},
                        {{Down, F1}, -1},
                        {{Down, Esc}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(keyNames(c.keys));
    makeItems(20);
    restart(c.keys);
    // A smaller window, so the checks below show that the picker leaves the full screen as the
    // window. The selected attribute and the hidden cursor also remain, and a caller that needs
    // other settings must set them again.
    window(5, 5, 20, 20);
    EXPECT_EQ(pick(), c.result);
    TextInfo info;
    gettextinfo(&info);
    EXPECT_EQ(info.winLeft, 1);
    EXPECT_EQ(info.winBottom, 25);
    EXPECT_EQ(info.attribute, kSelected);
    EXPECT_FALSE(textScreen().cursorVisible());
  }
}

TEST_F(ListPickerTest, SavedScreenIsPutBackOnEveryWayOut) {
  for (KeyEvent leave : {Esc, F1, Enter}) {
    SCOPED_TRACE(keyName(leave));
    makeItems(5);
    restart({Down, leave});
    // Neighbouring bytes differ, and so do bytes one row apart: 160 bytes times 7 is 96 modulo
    // 256. A row put back one line off would not match.
    for (int i = 0; i < kScreenBytes; ++i) textScreen().memory[i] = static_cast<uint8_t>(i * 7);
    auto before = textScreen().memory;
    pick(1, kBoxShadow | kListSaveScreen);
    EXPECT_TRUE(textScreen().memory == before);
  }
}

TEST_F(ListPickerTest, BoxGeometry) {
  struct Case {
    const char* name;
    int count, bottom, itemWidth;
    int boxRight, boxBottom;
  };
  // The right edge is left + item width + 3, for two frame and two fill columns: 10 + 7 + 3 = 20.
  // The bottom shrinks to the items, so five give 6 + 5 + 1 = 12. It is cut to row 25, but leaves
  // room for at least one item even if bottom equals top.
  const Case cases[] = {
      {"one item and bottom = top", 1, kTop, 7, kLeft + 10, kTop + 2},
      {"two items", 2, kTop + 3, 7, kLeft + 10, kTop + 3},
      {"five items shrink the box", 5, 20, 7, kLeft + 10, 12},
      {"twenty items fill 13 rows", 20, 20, 7, kLeft + 10, 20},
      {"bottom below the screen", 30, 40, 7, kLeft + 10, 25},
      {"all items empty", 3, 20, 0, kLeft + 3, kTop + 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeItems(c.count, c.itemWidth);
    restart({Esc});
    pick(1, 0, kLeft, c.bottom);
    EXPECT_EQ(ch(kLeft, kTop), 0xDA);
    EXPECT_EQ(ch(c.boxRight, kTop), 0xBF);
    EXPECT_EQ(ch(c.boxRight, c.boxBottom), 0xD9);
    EXPECT_EQ(ch(kLeft, c.boxBottom), 0xC0);
  }
}

TEST_F(ListPickerTest, InitialOutsideTheItemsMeansTheFirst) {
  // With two items, 3 is the first number past the end.
  for (int initial : {0, -1, 3}) {
    makeItems(2);
    restart({Enter});
    EXPECT_EQ(pick(initial), 1) << initial;
  }
}

TEST_F(ListPickerTest, WidestItemAgainstTheScreenEdge) {
  // 65 characters at column 10: box to 78, saved rectangle to 80.
  makeItems(2, 65);
  restart({Down, Enter});
  EXPECT_EQ(pick(1, kBoxDouble | kBoxShadow | kListSaveScreen), 2);

  makeItems(2, 67);  // right edge at 80: drawn, without a shadow
  restart({Esc});
  EXPECT_EQ(pick(1, kBoxShadow), 0);
  EXPECT_EQ(ch(80, kTop), 0xBF);
  EXPECT_EQ(attr(80, kTop + 1), kFrame);

  makeItems(2, 68);  // one column more: refused before anything changes
  // No keys are queued because the refusal comes before the picker reads one. Its result, -2, is
  // distinct from the 0 of Esc and the -1 of F1.
  restart({});
  auto before = textScreen().memory;
  EXPECT_EQ(pick(1, kBoxShadow | kListSaveScreen), -2);
  EXPECT_TRUE(textScreen().memory == before);
  EXPECT_TRUE(textScreen().cursorVisible());
}

TEST(MakeFilledString, RepeatsTheCharacter) {
  EXPECT_EQ(makeFilledString(3, ' '), "   ");
  EXPECT_EQ(makeFilledString(0, 'x'), "");
}

}  // namespace
