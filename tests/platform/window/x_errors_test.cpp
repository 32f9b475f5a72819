// An X error while the window is open: the X library's own handler would end
// the program there, with whatever result it had in hand.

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

TEST(WindowXErrors, AnErrorOfTheServerDoesNotEndTheProgram) {
  if (XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer xvfb;
  std::string error;
  ASSERT_TRUE(xvfb.start(640, 480, error)) << error;
  setenv("DISPLAY", xvfb.display().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  resetVirtualPc();
  std::unique_ptr<WindowHost> host = WindowHost::open({}, error);
  ASSERT_TRUE(host) << error;

  // A request about a window that is gone, as SDL's wake-up at the end is.
  Display* display = XOpenDisplay(xvfb.display().c_str());
  ASSERT_NE(display, nullptr);
  XDestroyWindow(display, 0x7fffff);
  XSync(display, False);
  XCloseDisplay(display);
  host.reset();
  unsetenv("DISPLAY");
  SUCCEED() << "still running";
}

}  // namespace
