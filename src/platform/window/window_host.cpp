#include "platform/window/window_host.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/capture/capture.h"
#include "platform/graphics/framebuffer.h"
#include "platform/keyboard/keys.h"
#include "platform/screen/screen.h"
#include "platform/window/blink_clock.h"
#include "platform/window/pc_picture.h"
#include "platform/window/picture_fit.h"
#include "platform/window/sdl_keys.h"
#include "platform/window/x_errors.h"

// Closing the window is the Esc key: on the main menu it ends the program,
// through the question about an unsaved result, and the window goes only
// when the program ends. Signals are left alone: SIGTERM ends the program as
// on a terminal.

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "Векториум";
// Room for both screens (720 wide, 480 high) at one scale.
constexpr int kRoomWidth = kTextPictureWidth, kRoomHeight = kGraphicsHeight;

// The first window: twice the PC's size where the desktop has room for it.
void firstWindowSize(int& w, int& h) {
  SDL_Rect usable;
  int scale = 1;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 2 * kRoomWidth &&
      usable.h >= 2 * kRoomHeight)
    scale = 2;
  w = kRoomWidth * scale;
  h = kRoomHeight * scale;
}

bool envSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// The kinds of display there are, so SDL tries no other (and no library
// complains about a display nobody asked for).
const char* displayDrivers() {
  if (!envSet("WAYLAND_DISPLAY")) return "x11";
  if (!envSet("DISPLAY")) return "wayland";
  return "x11,wayland";
}

// Says which display could not be reached.
std::string cannotOpen() {
  std::string where;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (envSet(name))
      where += (where.empty() ? " " : ", ") + std::string(name) + "=" + getenv(name);
  return "не удаётся открыть окно (" + (where.empty() ? "дисплей не задан" : where.substr(1)) + ")";
}

std::string sdlError(const char* what) {
  return std::string(what) + ": " + SDL_GetError();
}

bool sameText(const TextScreen& a, const TextScreen& b) {
  return a.memory == b.memory && a.cursorCol == b.cursorCol && a.cursorRow == b.cursorRow &&
         a.cursorStart == b.cursorStart && a.cursorEnd == b.cursorEnd;
}

// What is on the window, to tell when it must be drawn again.
struct Shown {
  bool graphics = false;
  uint64_t changes = 0;  // graphics: the framebuffer's change count
  TextScreen screen{};   // text: cells, cursor position and shape
  BlinkPhase phase{};    // text: the phases that show on it
  int outputW = 0, outputH = 0;

  bool operator==(const Shown& o) const {
    if (graphics != o.graphics || outputW != o.outputW || outputH != o.outputH) return false;
    return graphics ? changes == o.changes : sameText(screen, o.screen) && phase == o.phase;
  }
};

}  // namespace

struct WindowHost::Impl {
  std::unique_ptr<ScreenCapture> capture;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* textTexture = nullptr;
  SDL_Texture* graphicsTexture = nullptr;
  std::vector<uint32_t> pixels = std::vector<uint32_t>(kGraphicsWidth * kGraphicsHeight);
  std::optional<Shown> shown;  // nullopt: the window must be drawn whole
  std::deque<KeyEvent> keys;
  Clock::time_point start = Clock::now();

  ~Impl() {
    if (textTexture) SDL_DestroyTexture(textTexture);
    if (graphicsTexture) SDL_DestroyTexture(graphicsTexture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  bool create(std::string& error) {
    passOverErrorsOfGoneWindows();  // before SDL takes the handler there is as its last resort
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // signals keep their usual meaning
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Without a display SDL would find some other device to draw on, and the
    // window would be nowhere to be seen. A driver asked for by name is taken.
    bool driverNamed = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (!driverNamed) {
      if (!envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY"))
        return error = "не удаётся открыть окно: нет дисплея (не заданы DISPLAY и WAYLAND_DISPLAY)",
               false;
      SDL_SetHint(SDL_HINT_VIDEODRIVER, displayDrivers());
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return error = sdlError(cannotOpen().c_str()), false;
    std::string_view driver = SDL_GetCurrentVideoDriver();
    if (!driverNamed && driver != "x11" && driver != "wayland") return error = cannotOpen(), false;
    int w, h;
    firstWindowSize(w, h);
    // Hidden until it can be drawn in: a renderer that needs other window
    // flags has SDL make the window anew, and a window shown before that
    // would come up and go again.
    window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window) return error = sdlError("не удаётся открыть окно"), false;
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) return error = sdlError("не удаётся рисовать в окне"), false;
    textTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    kTextPictureWidth, kTextPictureHeight);
    graphicsTexture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                          kGraphicsWidth, kGraphicsHeight);
    if (!textTexture || !graphicsTexture)
      return error = sdlError("не удаётся рисовать в окне"), false;
    SDL_ShowWindow(window);
    SDL_StartTextInput();
    return true;
  }

  int64_t elapsedMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  }

  // Only the phases that can be seen: none without blinking cells or a cursor.
  static BlinkPhase visiblePhase(const TextScreen& screen, BlinkPhase phase) {
    return {hasBlinkingCells(screen) ? phase.characters : true,
            screen.cursorVisible() ? phase.cursor : false};
  }

  void draw(SDL_Texture* texture, int w, int h, int outW, int outH) {
    SDL_UpdateTexture(texture, nullptr, pixels.data(), w * static_cast<int>(sizeof(uint32_t)));
    PictureFit fit = fitPicture(w, h, outW, outH);
    SDL_Rect to{fit.x, fit.y, fit.width, fit.height};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &to);
    SDL_RenderPresent(renderer);
  }

  void present() {
    int outW, outH;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    const Framebuffer& fb = framebuffer();
    Shown now;
    now.outputW = outW;
    now.outputH = outH;
    if (fb.active) {
      if (capture) capture->recordGraphics(fb);
      now.graphics = true;
      now.changes = fb.changes;
      if (shown == now) return;
      drawGraphicsPicture(fb, pixels.data());
      draw(graphicsTexture, kGraphicsWidth, kGraphicsHeight, outW, outH);
    } else {
      const TextScreen& screen = textScreen();
      if (capture) capture->record(screen);
      now.screen = screen;
      now.phase = visiblePhase(screen, blinkPhaseAt(elapsedMs()));
      if (shown == now) return;
      drawTextPicture(screen, now.phase, pixels.data());
      draw(textTexture, kTextPictureWidth, kTextPictureHeight, outW, outH);
    }
    shown = now;
  }

  // How long the window may sleep before a blink is due; -1: until an event.
  int waitMs() const {
    const Framebuffer& fb = framebuffer();
    bool unseen = SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN);
    if (fb.active || unseen) return -1;
    const TextScreen& screen = textScreen();
    int64_t ms = msUntilBlinkChange(elapsedMs(), hasBlinkingCells(screen), screen.cursorVisible());
    return static_cast<int>(ms);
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
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        shown.reset();  // exposed, resized or lost: drawn whole at the next presentation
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
