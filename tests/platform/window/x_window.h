#pragma once
// The program's window as another X client sees it: found by its class,
// read back pixel by pixel, focused, asked to close as a window manager
// would ask.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Screenshot {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, row by row
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool operator==(const Screenshot&) const = default;
};

class XWindow {
 public:
  // Connects to display; ok() says whether that worked.
  explicit XWindow(const std::string& display);
  ~XWindow();
  XWindow(const XWindow&) = delete;
  XWindow& operator=(const XWindow&) = delete;
  bool ok() const { return display_ != nullptr; }

  // Looks for a mapped window of this WM_CLASS, top-level or in a window
  // manager's frame; true once found.
  bool find(const std::string& wmClass);
  // Whether a window manager runs that has told its name (and so its
  // support of the desktop's window states, full screen among them).
  bool hasWindowManager();
  // Whether that window manager has taken a window of ours into a frame of
  // its own within the deadline: only then has it finished starting. One
  // that is still starting can lose a map request, and a program that waits
  // for its new window to be shown then waits for good.
  bool framesNewWindows(std::chrono::milliseconds deadline);
  // Whether the window found is still there.
  bool exists();
  // Gives it the keyboard focus, so that typed keys go to it.
  void focus();
  // The window's pixels as they are now.
  std::optional<Screenshot> screenshot();
  // Resizes it, as a user dragging its border would.
  void resize(int width, int height);
  // WM_DELETE_WINDOW, as the close button of a window manager sends it.
  void requestClose();
  // The key names (for xdotool key) of these characters, each put on a key
  // of its own where the keyboard has none, as a layout with them would
  // have it; empty when there are not enough free keys.
  std::vector<std::string> keysTyping(const std::u32string& text);

 private:
  struct _XDisplay* display_ = nullptr;
  unsigned long window_ = 0;
};
