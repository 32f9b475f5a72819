#pragma once
// Fixture for tests of the window host without a display: a fresh virtual PC
// and the host's window opened under SDL's dummy video driver.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "platform/virtual_pc.h"
#include "platform/window/window_host.h"

class DummyWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    resetVirtualPc();
    std::string error;
    host = WindowHost::open({}, error);
    ASSERT_TRUE(host) << error;
  }
  void TearDown() override {
    host.reset();
    unsetenv("SDL_VIDEODRIVER");
  }

  std::unique_ptr<WindowHost> host;
};
