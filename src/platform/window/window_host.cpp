#include "platform/window/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/capture/capture.h"
#include "platform/graphics/framebuffer.h"
#include "platform/keyboard/keys.h"
#include "platform/picture/picture_fit.h"
#include "platform/picture/screen_picture.h"
#include "platform/screen/screen.h"
#include "platform/window/display_probe.h"
#include "platform/window/open_errors.h"
#include "platform/window/sdl_keys.h"
#include "platform/window/x_errors.h"

// Closing the window is the Esc key: on the main menu it ends the program,
// through the question about an unsaved result, and the window goes only
// when the program ends. Signals are left alone: SIGTERM ends the program as
// on a terminal.

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "Векториум";

}  // namespace

struct WindowHost::Impl {
  std::unique_ptr<ScreenCapture> capture;
  SDL_Window* window = nullptr;
  ScreenPicture picture;
  std::vector<uint32_t> scaled;  // one area of the window, before it goes there
  std::deque<KeyEvent> keys;
  Clock::time_point start = Clock::now();

  ~Impl() {
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  bool create(std::string& error) {
    passOverErrorsOfGoneWindows();  // before SDL takes the handler there is as its last resort
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // signals keep their usual meaning
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Without a display SDL would find some other device to draw on, and the
    // window would be nowhere to be seen. A driver asked for by name is taken.
    if (const char* named = std::getenv("SDL_VIDEODRIVER")) {
      if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return error = noVideoDriverMessage(std::string("SDL_VIDEODRIVER=") + named + ": " +
                                            SDL_GetError()),
               false;
    } else {
      DisplayProbe displays;
      if (!displays.anyNamed()) return error = noDisplayMessage(), false;
      if (displays.drivers().empty()) return error = displayNotOpenMessage(displays.named()), false;
      SDL_SetHint(SDL_HINT_VIDEODRIVER, displays.drivers().c_str());
      if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return error = noVideoDriverMessage(displays.drivers() + ": " + SDL_GetError()), false;
    }
    // X draws the window's pixels as they are sent, changed areas only; a
    // window texture would go through GL, on a machine without a GPU its
    // software rasteriser, for every frame.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11")
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    WindowSize size = firstWindowSize(usable.w, usable.h);
    window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                              size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return error = noVideoDriverMessage(SDL_GetError()), false;
    if (!SDL_GetWindowSurface(window)) return error = noVideoDriverMessage(SDL_GetError()), false;
    SDL_StartTextInput();
    return true;
  }

  int64_t elapsedMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  }

  void present() {
    const Framebuffer& fb = framebuffer();
    if (capture) fb.active ? capture->recordGraphics(fb) : capture->record(textScreen());
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    // Being remade, or no pixels to draw on: drawn whole once it is back.
    if (!surface || surface->w <= 0 || surface->h <= 0) return;
    ScreenPicture::Update update =
        picture.update(textScreen(), fb, elapsedMs(), surface->w, surface->h);
    if (update.areas.empty()) return;
    // The window's pixels are sent for the areas that changed only.
    std::vector<SDL_Rect> sent;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    if (update.whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    for (const PixelRect& out : update.areas) {
      scaled.resize(static_cast<size_t>(out.width) * out.height);
      picture.scale(out, scaled.data(), out.width);
      auto* to = static_cast<uint8_t*>(surface->pixels) + out.y * surface->pitch +
                 out.x * surface->format->BytesPerPixel;
      SDL_ConvertPixels(out.width, out.height, SDL_PIXELFORMAT_ARGB8888, scaled.data(),
                        out.width * 4, surface->format->format, to, surface->pitch);
      sent.push_back({out.x, out.y, out.width, out.height});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (update.whole)
      SDL_UpdateWindowSurface(window);
    else
      SDL_UpdateWindowSurfaceRects(window, sent.data(), static_cast<int>(sent.size()));
  }

  // How long the window may sleep before a blink is due; -1: until an event.
  int waitMs() const {
    bool unseen = SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN);
    if (unseen) return -1;
    return static_cast<int>(ScreenPicture::msUntilBlink(textScreen(), framebuffer(), elapsedMs()));
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_KEYDOWN:
        if (isFullScreenToggle(e.key.keysym)) {
          if (e.key.repeat) break;  // a held key toggles once, not at every repeat
          bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
          SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else if (auto k = keyForSdlKey(e.key.keysym)) {
          keys.push_back(*k);
        }
        break;
      case SDL_TEXTINPUT:
        for (KeyEvent k : keysForText(e.text.text)) keys.push_back(k);
        break;
      case SDL_QUIT:
        keys.push_back(keys::Esc);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_ENTER:
          case SDL_WINDOWEVENT_LEAVE:
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MOVED:
          case SDL_WINDOWEVENT_TAKE_FOCUS:
            break;  // nothing on the window changed
          default:
            picture
                .forget();  // exposed, resized, shown again: drawn whole at the next presentation
        }
        break;
      default:
        break;
    }
  }

  // Waits up to timeoutMs (-1: for ever) for an event, then takes every event
  // that is waiting.
  void readEvents(int timeoutMs) {
    SDL_Event e;
    bool got = timeoutMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeoutMs);
    if (!got) return;
    do handle(e);
    while (SDL_PollEvent(&e));
  }

  std::optional<KeyEvent> takeKey() {
    if (keys.empty()) return std::nullopt;
    KeyEvent k = keys.front();
    keys.pop_front();
    return k;
  }
};

std::unique_ptr<WindowHost> WindowHost::open(const WindowOptions& options, std::string& error) {
  auto impl = std::make_unique<Impl>();
  if (!options.captureDir.empty()) {
    impl->capture = ScreenCapture::open(options.captureDir, error);
    if (!impl->capture) return nullptr;
  }
  if (!impl->create(error)) return nullptr;
  return std::unique_ptr<WindowHost>(new WindowHost(std::move(impl)));
}

WindowHost::WindowHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

WindowHost::~WindowHost() = default;

KeyEvent WindowHost::waitKey() {
  for (;;) {
    impl_->present();
    if (auto k = impl_->takeKey()) return *k;
    impl_->readEvents(impl_->waitMs());
  }
}

std::optional<KeyEvent> WindowHost::pollKey() {
  impl_->present();
  impl_->readEvents(0);
  return impl_->takeKey();
}
