/*
 * Acts on a program's window from a separate X connection. find searches the window tree and
 * stores the match in window_, which focus, screenshot, resize and requestClose then use, so it
 * must succeed before them. Errors from the server are swallowed, so a vanished window shows only
 * in return values. The window manager checks and keysTyping work on the display itself and need
 * no window found first.
 */
#include "x_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <thread>

namespace {

// No X error ends the test: a window that went away just fails a call.
int ignoreErrors(Display*, XErrorEvent*) {
  return 0;
}

// Either half of WM_CLASS, the instance name or the class, may match. Xlib allocates both strings
// and the caller frees them.
bool hasClass(Display* d, Window w, const std::string& wmClass) {
  XClassHint hint{};
  if (!XGetClassHint(d, w, &hint)) return false;
  bool match =
      (hint.res_class && wmClass == hint.res_class) || (hint.res_name && wmClass == hint.res_name);
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return match;
}

}  // namespace

XWindow::XWindow(const std::string& display) {
  // The handler belongs to the process, not to this connection, so it stays in force for other X
  // connections too.
  XSetErrorHandler(ignoreErrors);
  display_ = XOpenDisplay(display.c_str());
}

XWindow::~XWindow() {
  if (display_) XCloseDisplay(display_);
}

namespace {

// A viewable window of this class at or below w: under a window manager the
// program's window is a child of the manager's frame.
Window findBelow(Display* d, Window w, const std::string& wmClass, int depth) {
  XWindowAttributes a;
  if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && hasClass(d, w, wmClass))
    return w;
  // depth is the number of levels still allowed below w; at 0 only w itself is tested.
  if (depth == 0) return 0;
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i)
    found = findBelow(d, children[i], wmClass, depth - 1);
  if (children) XFree(children);
  return found;
}

}  // namespace

bool XWindow::find(const std::string& wmClass) {
  // Depth 3 tests the root and three levels below it, which reaches a top-level window as well as
  // one nested in a frame. A failed search sets window_ to 0 and so forgets an earlier match.
  window_ = findBelow(display_, DefaultRootWindow(display_), wmClass, 3);
  return window_ != 0;
}

bool XWindow::hasWindowManager() {
  // True asks only for an atom that already exists; None means no client has used the name on this
  // server.
  Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = nullptr;
  // Success alone is not enough, as a missing property also returns it, with zero items.
  bool found =
      XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False, AnyPropertyType,
                         &type, &format, &items, &after, &data) == Success &&
      items == 1;
  if (data) XFree(data);
  return found;
}

bool XWindow::framesNewWindows(std::chrono::milliseconds deadline) {
  Window root = DefaultRootWindow(display_);
  Window probe = XCreateSimpleWindow(display_, root, 0, 0, 16, 16, 0, 0, 0);
  bool framed = false;
  // Mapped again until framed, as a request the manager lost is lost for good.
  for (auto end = std::chrono::steady_clock::now() + deadline;
       !framed && std::chrono::steady_clock::now() < end;) {
    // Mapping a window that is already mapped does nothing, so it is unmapped first to make each
    // round send a fresh request.
    XUnmapWindow(display_, probe);
    XMapWindow(display_, probe);
    XSync(display_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Window r, parent, *children = nullptr;
    unsigned count = 0;
    // Framing reparents the probe, so a parent other than the root is the sign. A deadline of zero
    // or less skips the loop and returns false.
    if (XQueryTree(display_, probe, &r, &parent, &children, &count)) framed = parent != root;
    if (children) XFree(children);
  }
  XDestroyWindow(display_, probe);
  XSync(display_, False);
  return framed;
}

bool XWindow::exists() {
  XWindowAttributes a;
  return window_ && XGetWindowAttributes(display_, window_, &a) && a.map_state == IsViewable;
}

void XWindow::focus() {
  XRaiseWindow(display_, window_);
  // The server refuses focus for a window that is not viewable; find accepts only viewable ones.
  XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

std::optional<Screenshot> XWindow::screenshot() {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display_, window_, &a)) return std::nullopt;
  // Fails, giving nullopt, if the window is unmapped or reaches beyond the screen, or if it shrank
  // since its size was read.
  XImage* image = XGetImage(display_, window_, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  Screenshot shot;
  shot.width = a.width;
  shot.height = a.height;
  shot.pixels.resize(static_cast<size_t>(a.width) * a.height);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      shot.pixels[static_cast<size_t>(y) * a.width + x] = XGetPixel(image, x, y) & 0xFFFFFF;
  XDestroyImage(image);
  return shot;
}

void XWindow::resize(int width, int height) {
  XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(display_, False);
}

void XWindow::requestClose() {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window_;
  e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the message goes to the client that created the window. It is only a
  // request: the window stays until that client acts on it.
  XSendEvent(display_, window_, False, NoEventMask, &e);
  XSync(display_, False);
}

std::vector<std::string> XWindow::keysTyping(const std::u32string& text) {
  int first, last, perKey;
  XDisplayKeycodes(display_, &first, &last);
  KeySym* map = XGetKeyboardMapping(display_, first, last - first + 1, &perKey);
  if (!map) return {};
  // code lives on between calls, so each search resumes after the last key handed out. That is
  // needed because map is a snapshot and still shows that key as free. 0 means none is left.
  auto freeKey = [&, code = first]() mutable -> int {
    for (; code <= last; ++code) {
      KeySym* syms = map + (code - first) * perKey;
      if (std::all_of(syms, syms + perKey, [](KeySym k) { return k == NoSymbol; })) return code++;
    }
    return 0;
  };
  std::vector<std::string> names;
  for (char32_t c : text) {
    // Latin-1 characters are their own keysyms; others get the Unicode flag, so U+0416 becomes
    // 0x01000416.
    KeySym sym = c < 0x100 ? c : 0x01000000 | c;
    if (XKeysymToKeycode(display_, sym) == 0) {
      // On a key of its own, once and for all: a key bound only while it is
      // typed can be read by the program after it went back.
      int code = freeKey();
      if (code == 0) break;
      // The same symbol without and with Shift, so the state of Shift does not change what is
      // typed.
      KeySym both[] = {sym, sym};
      XChangeKeyboardMapping(display_, code, 2, both, 1);
      XSync(display_, False);
    }
    const char* name = XKeysymToString(sym);
    if (!name) break;
    names.push_back(name);
  }
  XFree(map);
  // All or nothing: if keys run out after three of five characters, the result is empty rather
  // than a partial text.
  if (names.size() != text.size()) names.clear();
  return names;
}
