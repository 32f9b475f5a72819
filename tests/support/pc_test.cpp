/*
 * Puts the virtual PC, CurrentTest, the clock and the host into a known state before a test and
 * releases the host, date and clock after it. A test queues keys on host and runs the code under
 * runToWait until they run out. It then reads the text screen back through the static helpers.
 */
#include "support/pc_test.h"

#include "model/test_record.h"
#include "platform/keyboard/keyboard.h"
#include "platform/screen/screen.h"
#include "platform/text/cp866.h"
#include "platform/text/utf8.h"
#include "platform/time/clock.h"
#include "platform/time/running_clock.h"
#include "platform/virtual_pc.h"

std::string utf8(std::string_view cp866) {
  return cp866ToUtf8(cp866);
}

std::string repeated(std::string_view piece, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}

void PcTest::SetUp() {
  resetVirtualPc();
  removeKeyWaitListeners();  // none left over from an earlier test's printing
  resetCurrentTest();
  setFixedDate(std::nullopt);
  holdClock(true);  // it moves only where a test moves it
  installHost(&host);
}

void PcTest::TearDown() {
  installHost(nullptr);
  setFixedDate(std::nullopt);
  holdClock(false);
}

void PcTest::restart(const std::vector<KeyEvent>& keys) {
  resetVirtualPc();
  // Assigned in place, so the pointer SetUp gave to installHost still points at this object.
  host = ScriptedHost{};
  for (KeyEvent k : keys) host.press(k);
}

void PcTest::runToWait(const std::function<void()>& f) {
  // KeysExhausted is the expected end; a normal return or another exception fails the test, which
  // still runs on.
  EXPECT_THROW(f(), KeysExhausted) << "the operation returned before its key wait";
}

std::string PcTest::text(int row, int from, int to) {
  std::string bytes;
  // Raw CP866 bytes are gathered first and converted once for the whole span.
  for (int c = from; c <= to; ++c) bytes += static_cast<char>(textScreen().charAt(c, row));
  return utf8(bytes);
}

uint8_t PcTest::attr(int col, int row) {
  return textScreen().attrAt(col, row);
}
uint8_t PcTest::ch(int col, int row) {
  return textScreen().charAt(col, row);
}

bool PcTest::allAttr(int left, int top, int right, int bottom, uint8_t a) {
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c)
      if (textScreen().attrAt(c, r) != a) return false;
  return true;
}
