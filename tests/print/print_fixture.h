#pragma once
// Fixture for tests of Печать into a real destination: a result in hand
// whose leading scale (Человек) has a two-line section, in a folder of its
// own, with delays that return at once; the printer back to the default after.

#include <string>

#include "model/test_record.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/keys.h"
#include "platform/printer/printer.h"
#include "platform/text/cp866.h"
#include "platform/time/delay.h"
#include "print/print_results.h"
#include "support/pc_test.h"
#include "support/temp_dir.h"

class PrintFixture : public PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    setInstantDelay(true);
    CurrentTest.status = ResultStatus::Loaded;
    CurrentTest.personName = "Петрова Анна"_cp866;
    CurrentTest.scores = {2, 3, 7, 4, 4};
    writeFile("kvttolk.dat", "~П\r\n~Т\r\n~Ч0 человек\r\nЧ1\r\n~З\r\n~Х\r\n"_cp866);
  }
  void TearDown() override {
    installPrinterSink(nullptr);
    setInstantDelay(false);
    PcTest::TearDown();
  }

  // Печать → Печатать все, the sheet turned, the chart's key, then the main
  // menu's wait: two jobs.
  void printEverything() {
    restart({keys::Down, keys::Down, keys::Enter, keys::Enter, keys::Enter, keys::Enter});
    printResults();
    getch();
  }

  TempDir dir;
};
