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
#include "platform/screen/screen.h"
#include "platform/window/blink_clock.h"
#include "platform/window/display_probe.h"
#include "platform/window/open_errors.h"
#include "platform/window/pc_picture.h"
#include "platform/window/picture_fit.h"
#include "platform/window/sdl_keys.h"
#include "platform/window/sharp_scaler.h"
#include "platform/window/x_errors.h"

// Closing the window is the Esc key: on the main menu it ends the program,
// through the question about an unsaved result, and the window goes only
// when the program ends. Signals are left alone: SIGTERM ends the program as
// on a terminal.

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "Векториум";

bool sameText(const TextScreen& a, const TextScreen& b) {
  return a.memory == b.memory && a.cursorCol == b.cursorCol && a.cursorRow == b.cursorRow &&
         a.cursorStart == b.cursorStart && a.cursorEnd == b.cursorEnd;
}

// What is on the window, to tell what must be drawn again.
struct Shown {
  bool graphics = false;
  uint64_t changes = 0;  // graphics: the framebuffer's change count
  TextScreen screen{};   // text: cells, cursor position and shape
  BlinkPhase phase{};    // text: the phases that show on it
  int outputW = 0, outputH = 0;

  bool operator==(const Shown& o) const {
    if (!sameKindAndSize(o)) return false;
    return graphics ? changes == o.changes : sameText(screen, o.screen) && phase == o.phase;
  }
  bool sameKindAndSize(const Shown& o) const {
    return graphics == o.graphics && outputW == o.outputW && outputH == o.outputH;
  }
};

// Only the phases that can be seen: none without blinking cells or a cursor.
BlinkPhase visiblePhase(const TextScreen& screen, BlinkPhase phase) {
  return {hasBlinkingCells(screen) ? phase.characters : true,
          screen.cursorVisible() ? phase.cursor : false};
}

// The cells of one row from first to last, both counted from 1.
struct CellSpan {
  int row, first, last;
};

PixelRect pixelsOf(const CellSpan& span) {
  return {(span.first - 1) * kCellWidth, (span.row - 1) * kCellHeight,
          (span.last - span.first + 1) * kCellWidth, kCellHeight};
}

// Row by row, the cells from the first to the last that look different now.
std::vector<CellSpan> changedCells(const Shown& before, const Shown& now) {
  std::vector<CellSpan> spans;
  for (int row = 1; row <= kScreenRows; ++row) {
    CellSpan span{row, 0, 0};
    for (int col = 1; col <= kScreenCols; ++col) {
      if (cellLook(before.screen, before.phase, col, row) ==
          cellLook(now.screen, now.phase, col, row))
        continue;
      if (!span.first) span.first = col;
      span.last = col;
    }
    if (span.first) spans.push_back(span);
  }
  return spans;
}

// The rows of the graphics picture that differ, as one band.
std::vector<PixelRect> changedRows(const std::vector<uint32_t>& before,
                                   const std::vector<uint32_t>& now) {
  int first = -1, last = -1;
  for (int y = 0; y < kGraphicsHeight; ++y) {
    auto row = now.begin() + y * kGraphicsWidth;
    if (std::equal(row, row + kGraphicsWidth, before.begin() + y * kGraphicsWidth)) continue;
    if (first < 0) first = y;
    last = y;
  }
  if (first < 0) return {};
  return {{0, first, kGraphicsWidth, last - first + 1}};
}

}  // namespace

struct WindowHost::Impl {
  std::unique_ptr<ScreenCapture> capture;
  SDL_Window* window = nullptr;
  // The picture at the PC's size, text or graphics, as it is on the window.
  std::vector<uint32_t> picture = std::vector<uint32_t>(kGraphicsWidth * kGraphicsHeight);
  std::vector<uint32_t> nextPicture = picture;  // graphics: drawn here, then compared
  std::vector<uint32_t> scaled;                 // one area of the window, before it goes there
  SharpScaler scaler;
  std::optional<Shown> shown;  // nullopt: the window must be drawn whole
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

  // The picture's areas `changed` (all of it when empty and `whole`) onto
  // the window surface; the window's pixels are sent for those areas only.
  void draw(SDL_Surface* surface, int pictureW, int pictureH, bool whole,
            std::vector<PixelRect> changed) {
    PictureFit fit = fitPicture(surface->w, surface->h);
    if (whole || scaler.boxWidth() != fit.width || scaler.boxHeight() != fit.height)
      scaler.resize(pictureW, pictureH, fit.width, fit.height);
    if (whole) changed = {{0, 0, pictureW, pictureH}};
    std::vector<SDL_Rect> sent;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    for (const PixelRect& area : changed) {
      PixelRect out = scaler.affected(area);
      if (out.empty()) continue;
      scaled.resize(static_cast<size_t>(out.width) * out.height);
      scaler.scale(picture.data(), out, scaled.data());
      auto* to = static_cast<uint8_t*>(surface->pixels) + (fit.y + out.y) * surface->pitch +
                 (fit.x + out.x) * surface->format->BytesPerPixel;
      SDL_ConvertPixels(out.width, out.height, SDL_PIXELFORMAT_ARGB8888, scaled.data(),
                        out.width * 4, surface->format->format, to, surface->pitch);
      sent.push_back({fit.x + out.x, fit.y + out.y, out.width, out.height});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (whole)
      SDL_UpdateWindowSurface(window);
    else if (!sent.empty())
      SDL_UpdateWindowSurfaceRects(window, sent.data(), static_cast<int>(sent.size()));
  }

  void present() {
    const Framebuffer& fb = framebuffer();
    if (capture) fb.active ? capture->recordGraphics(fb) : capture->record(textScreen());
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    // Being remade, or no pixels to draw on: drawn whole once it is back.
    if (!surface || surface->w <= 0 || surface->h <= 0) return;
    Shown now;
    now.outputW = surface->w;
    now.outputH = surface->h;
    now.graphics = fb.active;
    if (fb.active) {
      now.changes = fb.changes;
    } else {
      now.screen = textScreen();
      now.phase = visiblePhase(now.screen, blinkPhaseAt(elapsedMs()));
    }
    if (shown == now) return;
    bool whole = !shown || !shown->sameKindAndSize(now);
    if (fb.active) {
      drawGraphicsPicture(fb, nextPicture.data());
      std::vector<PixelRect> changed =
          whole ? std::vector<PixelRect>{} : changedRows(picture, nextPicture);
      picture.swap(nextPicture);
      draw(surface, kGraphicsWidth, kGraphicsHeight, whole, changed);
    } else {
      std::vector<PixelRect> changed;
      if (whole) {
        drawTextPicture(now.screen, now.phase, picture.data());
      } else {
        for (const CellSpan& span : changedCells(*shown, now)) {
          for (int col = span.first; col <= span.last; ++col)
            drawTextCell(cellLook(now.screen, now.phase, col, span.row), col, span.row,
                         picture.data());
          changed.push_back(pixelsOf(span));
        }
      }
      draw(surface, kTextPictureWidth, kTextPictureHeight, whole, changed);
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
        switch (e.window.event) {
          case SDL_WINDOWEVENT_ENTER:
          case SDL_WINDOWEVENT_LEAVE:
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MOVED:
          case SDL_WINDOWEVENT_TAKE_FOCUS:
            break;  // nothing on the window changed
          default:
            shown.reset();  // exposed, resized, shown again: drawn whole at the next presentation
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
