/*
 * Runs the interpretation viewer on scripted keys and reads the result off the text screen. A test
 * writes kvttolk.dat into a folder of its own, queues keys, and lets the viewer run until it waits
 * for a key the script no longer has. shownLines() turns the window into line numbers and page()
 * works out the expected ones, while a planted marker cell tells moved rows from repainted ones.
 * The viewer leaves its text loaded in the global Interpretation, so tests that run it repeatedly
 * release it in between.
 */
#include "results/interpretation_viewer.h"

#include <filesystem>
#include <string>
#include <vector>

#include "app/main_program.h"
#include "model/test_record.h"
#include "platform/keyboard/keys.h"
#include "platform/screen/console.h"
#include "platform/screen/screen.h"
#include "platform/text/cp866.h"
#include "results/interpretation_dir.h"
#include "results/interpretation_text.h"
#include "support/key_names.h"
#include "support/pc_test.h"

namespace {

using namespace keys;

// The text window: screen columns 7..74, rows 5..20.
constexpr int kWinLeft = 7, kWinRight = 74, kWinTop = 5, kRows = 16;
// A character that does not occur in the numbered test lines.
constexpr uint8_t kMarker = '#';
// Inside the window, yet clear of the text: "Строка 39" starts at column 7 and ends at column 15.
constexpr int kMarkerCol = 70;  // right of every line of the test texts

class InterpretationViewerTest : public PcTest {
 protected:
  // The text outlives the viewer in a global, so it is dropped here even when a test stops early.
  void TearDown() override {
    releaseInterpretation();
    PcTest::TearDown();
  }

  // A text of count lines "Строка 0", "Строка 1", ... (no result in hand,
  // so the whole file is shown).
  void writeText(int count) { dir.write("~" + crlfLines("Строка "_cp866, count)); }

  // The number of the line on each window row, -1 for a blank row.
  static std::vector<int> shownLines() {
    std::vector<int> out;
    for (int r = 1; r <= kRows; ++r) {
      std::string t = text(kWinTop + r - 1, kWinLeft, kWinRight);
      const std::string prefix = "Строка ";
      // rfind from position 0 asks whether the row begins with the prefix. stoi stops at the first
      // character that is no digit, so trailing blanks or the marker do no harm: "Строка 15"
      // followed by blanks gives 15.
      out.push_back(t.rfind(prefix, 0) == 0 ? std::stoi(t.substr(prefix.size())) : -1);
    }
    return out;
  }
  // What the window shows with bottom line n.
  static std::vector<int> page(int n, int count) {
    std::vector<int> out;
    for (int r = 1; r <= kRows; ++r) {
      // Line n sits on the last row, 16. page(15, 40) is 0 to 15; page(4, 5) is eleven blank rows
      // and then 0 to 4; page(15, 5) is 0 to 4 and then eleven blank rows.
      int line = n - kRows + r;
      out.push_back(line >= 0 && line < count ? line : -1);
    }
    return out;
  }
  // A cell no line reaches: a repaint clears it, a line move carries it.
  static void plantMarker(int row) { textScreen().charAt(kMarkerCol, row) = kMarker; }
  // 0 means the marker is gone, which cannot be mistaken for a window row, as those start at 5.
  static int markerRow() {
    for (int r = kWinTop; r < kWinTop + kRows; ++r)
      if (ch(kMarkerCol, r) == kMarker) return r;
    return 0;
  }

  InterpretationDir dir;
};

TEST_F(InterpretationViewerTest, FrameHintAndFirstPage) {
  writeText(40);
  textattr(0x10);  // something under the viewer, to show the shadow
  clrscr();
  runToWait(viewInterpretation);

  EXPECT_EQ(text(24, 5, 74),
            "ESC - для выхода  ↑ ↓ PgUp PgDn Home End  -  для перелистывания текста");
  EXPECT_TRUE(allAttr(5, 24, 74, 24, 0x1E));
  // The hint's colour ends at column 74. Note the argument order: attr takes the column first,
  // text the row first.
  EXPECT_EQ(attr(75, 24), 0x10);
  // 69 dashes for columns 6 to 74, between the corners at 5 and 75.
  std::string top = "┌";
  for (int c = 6; c <= 74; ++c) top += "─";
  EXPECT_EQ(text(4, 5, 75), top + "┐");
  EXPECT_EQ(text(21, 5, 5), "└");
  EXPECT_EQ(text(21, 75, 75), "┘");
  EXPECT_EQ(text(12, 5, 5), "│");
  EXPECT_EQ(attr(5, 4), 0x3C);
  EXPECT_EQ(attr(75, 21), 0x3C);
  EXPECT_TRUE(allAttr(6, 5, 74, 20, 0x30)) << "interior and text in black on cyan";
  // The shadow starts one row below the frame's top (row 4) and two columns in from its left side
  // (column 5), so it shows only to the right and below.
  EXPECT_TRUE(allAttr(76, 5, 77, 22, 0x07)) << "shadow right";
  EXPECT_TRUE(allAttr(7, 22, 77, 22, 0x07)) << "shadow below";
  EXPECT_EQ(attr(4, 22), 0x10);

  // Column 6 is a blank margin between the frame and the text, which starts at column 7.
  EXPECT_EQ(text(5, 6, 15), " Строка 0 ");
  EXPECT_EQ(text(20, 7, 15), "Строка 15");
  EXPECT_EQ(shownLines(), page(15, 40));
}

TEST_F(InterpretationViewerTest, KeysMoveTheBottomLine) {
  struct Case {
    const char* name;
    int lines;
    std::vector<KeyEvent> keys;
    int bottom;
  };
  // With 40 lines the bottom line runs from 15 to 39 and a page is 16: PgDn goes 15, 31, then 39
  // in place of 47; PgUp from 39 goes 23, then 15 in place of 7. With 5 lines there are just two
  // views, bottom 15 (text at the top) and bottom 4 (text at the bottom), and only the page keys,
  // Home and End switch between them.
  const Case cases[] = {
      {"40: the first page", 40, {}, 15},
      {"40: Down moves one line", 40, {Down, Down}, 17},
      {"40: Up moves back", 40, {Down, Down, Up}, 16},
      {"40: Up at the top does nothing", 40, {Up}, 15},
      {"40: PgDn turns a page", 40, {PgDn}, 31},
      {"40: PgDn stops at the last line", 40, {PgDn, PgDn}, 39},
      {"40: PgDn at the last line does nothing", 40, {PgDn, PgDn, PgDn}, 39},
      {"40: Down at the last line does nothing", 40, {End, Down}, 39},
      {"40: PgUp turns back a page", 40, {End, PgUp}, 23},
      {"40: PgUp stops at the top", 40, {End, PgUp, PgUp}, 15},
      {"40: Home from the middle", 40, {PgDn, Down, Home}, 15},
      {"40: End then Up", 40, {End, Up}, 38},
      {"5: End aligns the text to the bottom", 5, {End}, 4},
      {"5: Home brings it back to the top", 5, {End, Home}, 15},
      {"5: PgDn as End", 5, {PgDn}, 4},
      {"5: PgUp as Home", 5, {PgDn, PgUp}, 15},
      {"5: Down never moves", 5, {Down}, 15},
      {"5: Up never moves, also from the bottom", 5, {End, Up}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeText(c.lines);
    restart(c.keys);
    runToWait(viewInterpretation);
    EXPECT_EQ(shownLines(), page(c.bottom, c.lines));
    // The next case has a text of another length, so this one must not stay in hand.
    releaseInterpretation();
  }
}

TEST_F(InterpretationViewerTest, UpAndDownMoveTheRowsAndWriteOneLine) {
  writeText(40);
  // The marker is planted on row 12 after the first Down. Two more Downs carry it up to row 10 and
  // the Up brings it back to 11; a full repaint would have wiped it and given 0. The bottom line
  // ends at 15 + 3 - 1 = 17.
  int rowAfterDowns = 0;
  host.press(Down)
      .then([] { plantMarker(12); })
      .press({Down, Down})
      .then([&] { rowAfterDowns = markerRow(); })
      .press(Up);
  runToWait(viewInterpretation);
  EXPECT_EQ(rowAfterDowns, 10);
  EXPECT_EQ(markerRow(), 11);
  EXPECT_EQ(shownLines(), page(17, 40));
}

TEST_F(InterpretationViewerTest, SixteenLinesNoKeyChangesTheView) {
  writeText(16);
  for (KeyEvent key : {Home, Up, PgUp, End, Down, PgDn}) {
    SCOPED_TRACE(keyName(key));
    restart({});
    // Planted when the viewer first asks for a key, since its first painting would clear the cell.
    host.then([] { plantMarker(9); }).press(key);
    runToWait(viewInterpretation);
    EXPECT_EQ(shownLines(), page(15, 16));
    EXPECT_EQ(markerRow(), 9) << "the window was painted again";
    releaseInterpretation();
  }
}

TEST_F(InterpretationViewerTest, OrdinaryKeysDoNothingAndEscEnds) {
  writeText(40);
  host.then([] { plantMarker(9); }).press({Enter, character('a'), Space, Tab, character(0x18)});
  runToWait(viewInterpretation);
  EXPECT_EQ(shownLines(), page(15, 40));
  EXPECT_EQ(markerRow(), 9);
  releaseInterpretation();

  restart({PgDn, Esc});
  // Called directly, not through runToWait: if Esc did not end the viewer, the script would run
  // dry and the exception would fail the test.
  EXPECT_NO_THROW(viewInterpretation());
  EXPECT_EQ(shownLines(), page(31, 40)) << "the last view stays on the screen";
  EXPECT_EQ(text(4, 5, 5), "┌");
  // The text window must be the full 80 by 25 screen again, or the caller's output would land
  // inside the viewer's area.
  TextInfo info;
  gettextinfo(&info);
  EXPECT_EQ(info.winLeft, 1);
  EXPECT_EQ(info.winTop, 1);
  EXPECT_EQ(info.winRight, 80);
  EXPECT_EQ(info.winBottom, 25);
  EXPECT_TRUE(Interpretation.buffer.has_value()) << "the caller releases the text";
  EXPECT_EQ(Interpretation.lineCount, 40);
}

// With nothing to show the viewer says so in a notice, naming the file and
// what is wrong with it, and after a key returns without drawing its frame.
TEST_F(InterpretationViewerTest, WithNoLinesANoticeSaysWhichFileAndWhy) {
  struct Case {
    const char* name;
    const char* file;      // nullptr: no file; "/": a folder of that name
    bool result;           // a result in hand, Техника leading
    const char* sayLines;  // the notice's lines after its first
  };
  const Case cases[] = {
      {"no file", nullptr, false, "нет файла толкований kvttolk.dat ни в текущей папке, ни в "},
      {"a folder of that name", "/", false,
       "файл толкований kvttolk.dat не читается: это не обычный файл"},
      {"LF-only lines", "~a\nb\n", false, "в файле толкований kvttolk.dat нет ни одной строки"},
      {"no section for the leading scale", "~a\r\n", true,
       "в файле толкований kvttolk.dat нет ни одной строки для шкалы Техника"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.remove();
    // The case before may have left a folder under this name, and the cases after it need the name
    // free.
    std::filesystem::remove_all(dir.path() / "kvttolk.dat");
    if (c.file && std::string(c.file) == "/")
      std::filesystem::create_directory(dir.path() / "kvttolk.dat");
    else if (c.file)
      dir.write(c.file);
    // With no result in hand the whole file is shown, so these cases depend on the file alone; a
    // result narrows the text to its leading scale.
    resetCurrentTest();
    if (c.result) {
      CurrentTest.status = ResultStatus::Loaded;
      // The highest score is at index 1, Техника, and the file of this case has no section for it.
      CurrentTest.scores = {3, 8, 3, 3, 3};
    }
    restart({});
    runToWait(viewInterpretation);
    std::string said;
    // The rows are joined so that a check does not depend on which of them holds the words; each
    // expected text must still fit on one row.
    for (int row = 13; row <= 16; ++row) said += text(row) + "\n";
    EXPECT_NE(said.find("Толкование не показано !"), std::string::npos) << said;
    EXPECT_NE(said.find(c.sayLines), std::string::npos) << said;
    EXPECT_EQ(said.find("/kvttolk.dat"), std::string::npos) << "a place is named by its folder";
    // The cell where the frame's upper left corner would be.
    EXPECT_EQ(text(4, 5, 5), " ") << "no frame of the viewer";

    // A second run, now with the key that answers the notice. One wait in all shows that the
    // viewer did not go on to its own key loop.
    restart({Esc});
    EXPECT_NO_THROW(viewInterpretation());
    EXPECT_EQ(host.waits(), 1) << "the notice's key, and nothing after it";
    EXPECT_EQ(Interpretation.lineCount, 0);
    releaseInterpretation();
  }
}

TEST_F(InterpretationViewerTest, TheMainMenuReleasesTheTextAfterTheViewer) {
  writeText(40);
  // Noted while the viewer is waiting, because the menu has repainted the screen by the time
  // mainProgram is checked.
  bool shown = false;
  host.press({Right, Enter}).then([&] { shown = text(kWinTop, kWinLeft, 14) == "Строка 0"; });
  host.press(Esc);
  runToWait(mainProgram);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(Interpretation.buffer.has_value());
  EXPECT_EQ(attr(17, 1), 0x5E) << "the bar opens on Толкователь";

  // A missing file: the notice, then back to the menu, nothing to release.
  dir.remove();
  // The one Esc answers the notice, so the wait that ends this run is the menu's.
  restart({Right, Enter, Esc});
  runToWait(mainProgram);
  EXPECT_FALSE(Interpretation.buffer.has_value());
  EXPECT_EQ(attr(17, 1), 0x5E);
  // These cells lie inside the viewer's window, so anything it had left there would show.
  EXPECT_EQ(text(5, 8, 35), "          ВЕКТОРИУМ ОПРОСНИК") << "the main screen, no viewer";
}

}  // namespace
