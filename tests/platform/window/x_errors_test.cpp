// An X error while the window is open. One about a window that is gone, as
// SDL's own wake-up can cause at the end, is passed over: the X library's
// handler would end the program there, with whatever result it had in hand.
// Any other still ends it, so that a window that could not be made does not
// leave the program running unseen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/virtual_pc.h"
#include "platform/window/window_host.h"
#include "xvfb_server.h"

// Last: its macros (None, Bool) would clash with the test framework's names.
#include <X11/Xlib.h>

namespace {

class WindowXErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    if (XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
    std::string error;
    ASSERT_TRUE(xvfb.start(640, 480, error)) << error;
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    resetVirtualPc();
    host = WindowHost::open({}, error);
    ASSERT_TRUE(host) << error;
  }
  void TearDown() override {
    host.reset();
    unsetenv("DISPLAY");
  }

  // A request the server refuses, made on a connection of this process.
  void refused(void (*request)(Display*)) {
    Display* display = XOpenDisplay(xvfb.display().c_str());
    ASSERT_NE(display, nullptr);
    request(display);
    XSync(display, False);
    XCloseDisplay(display);
  }

  XvfbServer xvfb;
  std::unique_ptr<WindowHost> host;
};

TEST_F(WindowXErrors, OneAboutAWindowThatIsGoneIsPassedOver) {
  refused([](Display* d) { XDestroyWindow(d, 0x7fffff); });
  SUCCEED() << "still running";
}

TEST_F(WindowXErrors, AnyOtherStillEndsTheProgram) {
  // The window's drawing has threads: the test starts again in a new process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(refused([](Display* d) { XCreatePixmap(d, DefaultRootWindow(d), 1, 1, 7); }),
              ::testing::ExitedWithCode(1), "BadValue");
}

}  // namespace
