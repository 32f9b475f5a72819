#pragma once
// Fixture for screen tests: a fresh virtual PC, a fresh CurrentTest and a
// scripted host; helpers read the screen back as UTF-8 text.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/scripted_host.h"

class PcTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh screen and console with a new script of keys; CurrentTest stays.
  void restart(const std::vector<KeyEvent>& keys);

  // Runs f until the script runs dry at a key wait (a failure if f returns).
  void runToWait(const std::function<void()>& f);

  // Screen text of row r, columns from..to, as UTF-8.
  static std::string text(int row, int from = 1, int to = 80);
  static uint8_t attr(int col, int row);
  static uint8_t ch(int col, int row);
  // True when every cell of the rectangle carries attribute a.
  static bool allAttr(int left, int top, int right, int bottom, uint8_t a);

  ScriptedHost host;
};

// UTF-8 of CP866 bytes, through the display table.
std::string utf8(std::string_view cp866);

// piece n times over, for a frame's runs of line characters.
std::string repeated(std::string_view piece, int n);
