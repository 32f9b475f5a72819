// Печать: the byte stream of each menu item, the readiness check and its
// box, and the ways out of a printer that stops.

#include "print/print_results.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/test_record.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/keys.h"
#include "platform/printer/printer.h"
#include "platform/screen/screen.h"
#include "platform/text/cp866.h"
#include "print/print_fixture.h"
#include "print/scripted_printer.h"
#include "support/key_names.h"
#include "support/pc_test.h"
#include "support/temp_dir.h"

namespace {

using std::string;

const string kName = "Иванов Иван Иванович"_cp866;

// Sections of five scales; Техника leads in the fixture's scores.
const string kInterpretation =
    "~П0\r\nП1\r\n~Т0 техника\r\n\r\nТ2 конец\r\n~Ч0\r\n~З0\r\n~Х0\r\n"_cp866;

// A hex escape takes in the hex digits that follow, so the literals break after \x1b: written
// together, \x1bE would be one escape and not ESC and E. ESC E and ESC G switch on bold and
// double-strike, ESC F and ESC H switch them off after the name.
string heading() {
  return string(
             "\n\n      \x1b"
             "E") +
         "ФИО: "_cp866 +
         "\x1b"
         "G" +
         kName +
         "\x1b"
         "F\x1b"
         "H\n\n";
}

// The scores put Техника first, so this is the second section of the text without its ~ mark. CR
// LF becomes LF and each line gets six spaces, the blank one too.
string leadingSection() {
  return "      Т0 техника\n      \n      Т2 конец\n"_cp866;
}

// The raster as the printer must get it, read from the graphics screen.
string chartStream() {
  // The pixels are read here, so this works only while the chart is up; the tests call it from a
  // callback at the chart's key wait. ESC 3 sets the line spacing for the bands, and ESC 2 at the
  // end restores the default.
  string out =
      "\x1b"
      "3\x18\n\n";
  int bands = 0;
  // y is the bottom row of a band: 7, 15 and so on to 343, which makes 43 bands over rows 0 to
  // 343. Rows from 344 down are not sent.
  for (int y = 7; y < 350; y += 8, ++bands) {
    // Eight spaces, ESC L and the column count, low byte first: 0x80 + 2 * 256 = 640, one data
    // byte for each x. Together these are the 12 bytes given as the length.
    out += string(
        "        \x1b"
        "L\x80\x02",
        12);
    for (int x = 0; x < 640; ++x) {
      // Eight shifts carry the band's top row to bit 7 and leave the bottom row in bit 0. A pixel
      // of any colour but 0 is a dot.
      uint8_t b = 0;
      for (int row = y - 7; row <= y; ++row)
        b = static_cast<uint8_t>(b << 1 | (getpixel(x, row) != 0));
      out += static_cast<char>(b);
    }
    out += '\n';
  }
  EXPECT_EQ(bands, 43);
  return out +
         "\x1b"
         "2";
}

bool anyLit(int top, int bottom) {
  for (int y = top; y <= bottom; ++y)
    for (int x = 0; x < 640; ++x)
      if (getpixel(x, y) != 0) return true;
  return false;
}

// A result and an interpretation text of its own, whose sections the
// printed text is checked against.
class PrintResultsTest : public PrintFixture {
 protected:
  // The base goes first because it sets a name, scores and a kvttolk.dat of its own, which would
  // otherwise overwrite these. Scale 1 leads here with 6.
  void SetUp() override {
    PrintFixture::SetUp();
    CurrentTest.personName = kName;
    CurrentTest.scores = {3, 6, 5, 4, 2};
    writeFile("kvttolk.dat", kInterpretation);
  }
  // Ownership passes to the installed printer, so the reference is taken before the move and is
  // good only until another sink takes its place.
  ScriptedPrinter& scripted() {
    auto sink = std::make_unique<ScriptedPrinter>();
    ScriptedPrinter& p = *sink;
    installPrinterSink(std::move(sink));
    return p;
  }
  // printResults, then the key wait that ends the last job.
  void printThenWait() {
    printResults();
    // Pressed after printResults has returned, so the key goes to getch and not to a wait inside
    // the printing.
    host.press(keys::Enter);
    getch();
  }
  // Mind the argument order: text takes a row and then a column range, while attr takes a column
  // and then a row. allAttr takes the column and row of two opposite corners.
  static void expectNotReadyBox() {
    EXPECT_EQ(text(12, 19, 61), "┌─────────────────────────────────────────┐");
    EXPECT_EQ(text(13, 30, 47), "Принтер не готов !");
    EXPECT_EQ(text(14, 21, 59), "Включите принтер  (Esc-отказ от печати)");
    EXPECT_EQ(attr(30, 13), 0xCF);
    EXPECT_EQ(attr(21, 14), 0x4E);
    EXPECT_EQ(attr(20, 13), 0x40);
    EXPECT_EQ(attr(19, 12), 0x4F);
    EXPECT_TRUE(allAttr(62, 13, 63, 16, 0x07)) << "shadow";
  }

  string printed() { return readFile(dir.path() / "lpt1.prn"); }
};

TEST_F(PrintResultsTest, TextItemPrintsTheNameAndTheLeadingSectionIndented) {
  host.press({keys::Down, keys::Enter});
  printThenWait();
  EXPECT_EQ(printed(), heading() + leadingSection());
}

TEST_F(PrintResultsTest, ChartItemSendsEachBandOfTheGraphicsScreenTopRowInBit7) {
  string expected;
  host.press(keys::Enter).then([&] {
    // At the chart's key wait: the chart is up; mark pixels whose bits are known.
    ASSERT_TRUE(framebuffer().active);
    // Rows 330 to 337 fall in bands 41 and 42 and reach the paper. The footer from row 470 is on
    // the screen but below row 343, the last one sent.
    EXPECT_TRUE(anyLit(330, 337)) << "legend line 2 is drawn";
    EXPECT_TRUE(anyLit(470, 477)) << "the footer is drawn";
    // Clears three columns through bands 0 and 1, so that the marks put next are the only bits set
    // in them.
    for (int y = 0; y < 16; ++y) {
      putpixel(0, y, BLACK);
      putpixel(1, y, BLACK);
      putpixel(639, y, BLACK);
    }
    putpixel(0, 0, WHITE);   // band 0, top row
    putpixel(1, 7, RED);     // band 0, bottom row
    putpixel(1, 8, YELLOW);  // band 1, top row
    // Read after the marks are in place, or the expected bytes would lack them.
    expected = chartStream();
  });
  host.press(keys::Enter);
  printThenWait();
  string out = printed();
  // ESC 3 with its value, two line feeds, 43 bands of 653 bytes and ESC 2: 3 + 2 + 28079 + 2 =
  // 28086.
  ASSERT_EQ(out.size(), 3u + 2 + 43 * (8 + 4 + 640 + 1) + 2);
  EXPECT_EQ(out, expected);
  // Band 0's pixels start at 17, past the 5 opening bytes and the band's own 12-byte prefix; the
  // same column of the next band is 653 bytes further on.
  const size_t band0 = 5 + 12, band1 = band0 + 653;
  EXPECT_EQ(static_cast<uint8_t>(out[band0 + 0]), 0x80);
  EXPECT_EQ(static_cast<uint8_t>(out[band0 + 1]), 0x01);
  EXPECT_EQ(static_cast<uint8_t>(out[band1 + 1]), 0x80);
  EXPECT_EQ(out[band0 + 639], '\0') << "an all-black column is a 0 byte, and it is sent";
  // Bands 41 and 42 hold rows 328..343: legend line 2 is on the paper.
  EXPECT_NE(out.substr(band0 + 41 * 653, 1306).find_first_not_of(string("\0", 1)), string::npos);
  EXPECT_FALSE(framebuffer().active) << "back in text mode";
}

TEST_F(PrintResultsTest, BothItemsPrintTheTextThenTurnTheSheetThenTheChart) {
  string chart;
  host.press({keys::Down, keys::Down, keys::Enter}).then([&] {
    // The sheet-turn wait: the text is a job of its own, already out.
    EXPECT_EQ(printed(), heading() + leadingSection());
    EXPECT_EQ(text(10, 26, 55), "┌────────────────────────────┐");
    EXPECT_EQ(text(11, 29, 53), "Переверните лист бумаги, ");
    EXPECT_EQ(text(12, 29, 53), "вставьте его в принтер   ");
    EXPECT_EQ(text(13, 29, 53), "и нажмите любую клавишу  ");
    EXPECT_EQ(attr(29, 11), 0x5E);
    EXPECT_TRUE(allAttr(27, 11, 28, 13, 0x50));
    EXPECT_EQ(attr(26, 10), 0x5F);
    EXPECT_EQ(attr(56, 11), 0x07) << "shadow";
  });
  host.press(keys::Enter).then([&] { chart = chartStream(); });
  host.press(keys::Enter);
  printThenWait();
  EXPECT_EQ(printed(), heading() + leadingSection() + chart);
}

TEST_F(PrintResultsTest, BothItemsWithoutInterpretationFileStillTurnTheSheet) {
  std::filesystem::remove("kvttolk.dat");
  string chart;
  // Set inside the callback and checked at the end, so the test also fails if the sheet-turn wait
  // is not reached.
  bool sheetTurn = false;
  host.press({keys::Down, keys::Down, keys::Enter}).then([&] {
    sheetTurn = text(11, 29, 53).starts_with("Переверните лист бумаги,");
    EXPECT_FALSE(framebuffer().active) << "the chart comes after the key";
  });
  host.press(keys::Enter).then([&] { chart = chartStream(); });
  host.press(keys::Enter);
  printThenWait();
  EXPECT_TRUE(sheetTurn);
  // Without the interpretation text the name is not printed either; the chart is the whole output.
  EXPECT_EQ(printed(), chart);
}

TEST_F(PrintResultsTest, MenuAndHintFollowAReadyPrinter) {
  runToWait(printResults);
  EXPECT_EQ(text(24, 5, 77),
            "ESC - для выхода   ↑ ↓ - для выбора пункта меню   Enter - для продолжения");
  EXPECT_EQ(attr(5, 24), 0x1E);
  EXPECT_EQ(text(3, 47, 66), "Печатать график     ");
  EXPECT_EQ(text(4, 47, 66), "Печатать толкователь");
  EXPECT_EQ(text(5, 47, 66), "Печатать все        ");
  EXPECT_EQ(attr(47, 3), 0x0E) << "item 1 selected";
}

TEST_F(PrintResultsTest, EscOrF1InTheMenuPrintsNothing) {
  for (KeyEvent k : {keys::Esc, keys::F1}) {
    SCOPED_TRACE(keyName(k));
    restart({k});
    printThenWait();
    EXPECT_EQ(printed(), "");
  }
}

TEST_F(PrintResultsTest, OnlyStatus0x90IsReadyAndEscInTheBoxPrintsNothing) {
  // 0xD0, 0x98, 0xB0 and 0x91 are 0x90 with one more bit set, while 0x80 and 0x10 each lack one of
  // its two bits. A check of single bits would let some of them through; the whole byte has to
  // match.
  const uint8_t notReady[] = {0xD0, 0x98, 0xB0, 0x80, 0x10, 0x09, 0x00, 0x91};
  for (uint8_t status : notReady) {
    SCOPED_TRACE(testing::Message() << "status 0x" << std::hex << int(status));
    ScriptedPrinter& p = scripted();
    p.statusFor = [status](size_t) { return status; };
    restart({});
    host.then([] { expectNotReadyBox(); }).press(keys::Esc);
    printResults();
    EXPECT_TRUE(host.done());
    EXPECT_EQ(p.bytes, "");
    EXPECT_EQ(text(13, 30, 47), "Принтер не готов !") << "Esc leaves the box up";
  }
}

TEST_F(PrintResultsTest, KeysInTheBoxAreDroppedAndAReadyPrinterPutsTheScreenBack) {
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      // Neighbouring cells get different letters, so a background put back one cell off would not
      // match.
      textScreen().charAt(c, r) = static_cast<uint8_t>('A' + (r + c) % 26);
      textScreen().attrAt(c, r) = 0x17;
    }
  auto under = textScreen().memory;
  ScriptedPrinter& p = scripted();
  uint8_t status = 0x10;
  // Holds status by reference, so the callback below can turn the printer ready while the box is
  // still waiting.
  p.statusFor = [&](size_t) { return status; };
  // Enter passed on would choose item 1 in the menu.
  host.press({keys::Enter, keys::character('x')}).then([&] {
    expectNotReadyBox();
    status = 0x90;
  });
  runToWait(printResults);
  for (int r = 12; r <= 16; ++r)
    for (int c = 19; c <= 63; ++c)
      ASSERT_EQ(textScreen().charAt(c, r), under[TextScreen::offset(c, r)]) << c << "," << r;
  EXPECT_TRUE(allAttr(19, 12, 63, 16, 0x17));
  EXPECT_EQ(text(3, 47, 66), "Печатать график     ") << "on to the menu";
  EXPECT_EQ(p.bytes, "");
}

TEST_F(PrintResultsTest, PrinterBusyMidJobShowsTheBoxWhereEscGivesTheJobUp) {
  ScriptedPrinter& p = scripted();
  // The printer turns busy after 20 bytes. The heading has 17 bytes before the name, so three
  // letters of it are out when the box appears.
  p.statusFor = [](size_t taken) { return taken < 20 ? 0x90 : 0x10; };
  host.press({keys::Down, keys::Enter}).then([] { expectNotReadyBox(); }).press(keys::Esc);
  printResults();
  EXPECT_TRUE(host.done());
  EXPECT_EQ(p.bytes, heading().substr(0, 20));
  EXPECT_EQ(p.abandonedJobs, 1);
  EXPECT_EQ(p.closedJobs, 0);
}

TEST_F(PrintResultsTest, PrinterBusyMidChartLeavesGraphicsForTheBoxAndGoesOnWhenFree) {
  ScriptedPrinter& p = scripted();
  bool busy = true;
  // Band 1 takes up bytes 658 to 1310, so a stop at 1000 falls in the middle of a band's pixels,
  // and the rest must still follow from there.
  p.statusFor = [&](size_t taken) { return taken >= 1000 && busy ? 0x10 : 0x90; };
  string chart;
  host.press(keys::Enter).then([&] { chart = chartStream(); }).press(keys::Enter);
  host.then([&] {
    EXPECT_FALSE(framebuffer().active) << "the box needs the text screen";
    expectNotReadyBox();
    // No key follows in the script: the printer coming free is enough to close the box and resume
    // the job.
    busy = false;
  });
  printResults();
  EXPECT_EQ(p.bytes, chart) << "nothing lost, nothing twice";
  EXPECT_EQ(p.abandonedJobs, 0);
  EXPECT_EQ(text(13, 30, 47), "                  ") << "the box is gone";
}

TEST_F(PrintResultsTest, FailingSinkEndsTheJobAtOnce) {
  ScriptedPrinter& p = scripted();
  // Writes 0 to 29 succeed and number 30 fails, which leaves 30 bytes kept after 31 calls, still
  // inside the heading.
  p.failAt = 30;
  host.press({keys::Down, keys::Down, keys::Enter});
  printResults();  // returns: no sheet turn, no chart
  EXPECT_TRUE(host.done());
  EXPECT_EQ(p.bytes, (heading() + leadingSection()).substr(0, 30));
  EXPECT_EQ(p.writes, 31) << "nothing is tried after the failed byte";
  EXPECT_EQ(p.abandonedJobs, 1);
  EXPECT_FALSE(framebuffer().active);
}

TEST_F(PrintResultsTest, NoResultShowsTheNoDataNoticeAndPrintsNothing) {
  CurrentTest.status = ResultStatus::None;
  runToWait(printResults);
  bool notice = false;
  // The whole screen is searched, so the test does not depend on where the notice stands.
  for (int r = 1; r <= 25; ++r)
    notice = notice || text(r).find("Информация не введена !") != string::npos;
  EXPECT_TRUE(notice);
  host.press(keys::Enter);
  getch();
  EXPECT_EQ(printed(), "");
}

}  // namespace
