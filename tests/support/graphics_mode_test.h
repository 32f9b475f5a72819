#pragma once
// Fixture for tests that draw: a fresh virtual PC in 640x480 graphics mode,
// put back to text mode afterwards.

#include <gtest/gtest.h>

#include "platform/graphics/graphics.h"
#include "platform/virtual_pc.h"

class GraphicsModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetVirtualPc();
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
  }
  void TearDown() override { resetVirtualPc(); }
};
