#include "platform/terminal/terminal_host.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/capture/capture.h"
#include "platform/graphics/framebuffer.h"
#include "platform/screen/screen.h"
#include "platform/terminal/cell_size_query.h"
#include "platform/terminal/colour_mode.h"
#include "platform/terminal/frame_writer.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/size_notice.h"
#include "platform/terminal/startup_locale.h"
#include "platform/terminal/terminfo.h"
#include "platform/terminal/tty_session.h"

// Keys typed while the terminal is too small are dropped: nobody can see
// what they would do.

namespace {

using Clock = std::chrono::steady_clock;

// How long the input must be quiet before an Esc is the Esc key and not the
// start of a sequence.
constexpr auto kEscTimeout = std::chrono::milliseconds(25);

// How long a terminal may take to say its cell size and the images it
// shows; one that answers the device-attributes request is not waited for
// that long.
constexpr int kCellSizeTimeoutMs = 300;

std::string_view env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

}  // namespace

struct TerminalHost::Impl {
  std::unique_ptr<ScreenCapture> capture;
  std::unique_ptr<TtySession> tty;
  FrameWriter writer;
  KeyDecoder decoder;
  ColourDepth depth;
  TerminalCapabilities capabilities;
  TerminalGraphics graphicsMode;
  SymbolSet symbols;
  int cols = 0, rows = 0;
  CellPixels askedCell;  // what the terminal answered, where the window size does not say
  // Asked when a picture is first drawn, never at the start, so that a
  // terminal that answers nothing does not hold up the first screen: which
  // images it shows (where no mode was given), and the cell size, again
  // after every resize.
  bool askImageKinds = false;
  bool cellAsked = false;
  bool noticeShown = false;
  // The picture on the terminal, if one is: the framebuffer's change count
  // when it was drawn.
  std::optional<uint64_t> pictureShown;
  Clock::time_point lastInput;

  Impl(std::unique_ptr<ScreenCapture> c, std::unique_ptr<TtySession> t, const FrameWriterOptions& o,
       TerminalGraphics g, SymbolSet s)
      : capture(std::move(c)),
        tty(std::move(t)),
        writer(o),
        depth(o.depth),
        capabilities(o.capabilities),
        graphicsMode(g),
        symbols(s) {
    tty->size(cols, rows);
    writer.resize(cols, rows);
    // Once, at the start: a window the user has sized since stays as it is.
    if (small()) tty->write(renderResizeRequest(cols, rows));
  }

  // The graphics screen fitted to the terminal, the bottom row left free.
  void presentPicture(const Framebuffer& fb) {
    if (capture) capture->recordGraphics(fb);
    if (pictureShown == fb.changes) return;
    if (!cellAsked || askImageKinds) {
      askTerminalAbout(std::exchange(askImageKinds, false));
      cellAsked = true;
    }
    CellPixels cell = windowCell();
    if (cell.width == 0) cell = askedCell;
    GraphicsArea area{cols, rows - 1, cell.width, cell.height};
    // Symbols change only the cells that look different from the text
    // screen the writer last sent; a picture drawn again goes over a
    // cleared screen.
    std::optional<ShownGrid> shown = pictureShown ? std::nullopt : writer.shown();
    tty->write(renderPicture(fb, graphicsMode, area, depth, symbols, capabilities,
                             shown ? &*shown : nullptr));
    pictureShown = fb.changes;
  }

  // The text screen comes back whole (over a cleared screen), images gone.
  void leavePicture() {
    if (graphicsMode == TerminalGraphics::Kitty) tty->write(kDeleteKittyImages);
    pictureShown.reset();
    writer.invalidate();
  }

  bool small() const { return tooSmall(cols, rows); }

  // The cell size the window size in pixels gives, where it gives one a font
  // could have; none otherwise.
  CellPixels windowCell() const {
    CellPixels cell;
    tty->cellPixels(cell.width, cell.height);
    return believableCell(cell) ? cell : CellPixels{};
  }

  // Images are sized in pixels: where the window size has none (or none to
  // believe), the terminal is asked, before the first picture and the first
  // after a resize; before the first, with the same round trip, which images
  // it shows where no mode was given. Keys typed meanwhile are kept.
  void askTerminalAbout(bool imageKinds) {
    TerminalQuestions questions{.cellSize = windowCell().width == 0, .imageKinds = imageKinds};
    if (!questions.imageKinds && (graphicsMode == TerminalGraphics::Symbols || !questions.cellSize))
      return;
    std::string typed;
    TerminalAnswers answers =
        askTerminal(tty->fd(), questions, cols, rows, kCellSizeTimeoutMs, typed);
    if (questions.cellSize) askedCell = answers.cell;
    if (imageKinds) graphicsMode = graphicsAnswered(answers.kitty, answers.sixel);
    if (!typed.empty()) {
      decoder.feed(typed);
      lastInput = Clock::now();
    }
  }

  void present() {
    if (tty->takeWakeups()) {
      tty->size(cols, rows);
      cellAsked = false;  // a new font size comes as a resize too
      writer.resize(cols, rows);
      noticeShown = false;
      pictureShown.reset();
    }
    const Framebuffer& fb = framebuffer();
    if (fb.active && !small()) {
      presentPicture(fb);
      return;
    }
    if (pictureShown) leavePicture();
    const TextScreen& screen = textScreen();
    if (capture && !fb.active) capture->record(screen);
    if (small()) {
      if (!noticeShown) tty->write(renderSizeNotice(cols, rows));
      noticeShown = true;
      writer.invalidate();  // the screen comes back whole
      return;
    }
    std::string bytes = writer.render(screen);
    if (!bytes.empty()) tty->write(bytes);
  }

  bool silent() const { return Clock::now() - lastInput >= kEscTimeout; }

  std::optional<KeyEvent> takeKey() {
    bool quiet = decoder.hasPending() && silent();
    std::optional<KeyEvent> k = decoder.next(quiet);
    if (small()) {
      while (k) k = decoder.next(quiet);
    }
    return k;
  }

  // Waits up to timeoutMs (-1: for ever) for the terminal or a wake-up, and
  // takes in what the terminal sent.
  void readInput(int timeoutMs) {
    pollfd fds[2] = {{tty->fd(), POLLIN, 0}, {tty->wakeFd(), POLLIN, 0}};
    if (poll(fds, 2, timeoutMs) <= 0) return;
    if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) return;
    char buf[4096];
    ssize_t n = read(tty->fd(), buf, sizeof buf);
    if (n > 0) {
      decoder.feed(std::string_view(buf, static_cast<size_t>(n)));
      lastInput = Clock::now();
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The terminal has gone and no key can ever come: end as a hangup would.
      std::exit(1);
    }
  }

  int escWaitMs() const {
    if (!decoder.hasPending()) return -1;
    auto left = kEscTimeout - (Clock::now() - lastInput);
    if (left <= Clock::duration::zero()) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
  }
};

std::unique_ptr<TerminalHost> TerminalHost::open(const TerminalOptions& options,
                                                 std::string& error) {
  if (!setUtf8Locale(error)) return nullptr;
  std::unique_ptr<ScreenCapture> capture;
  if (!options.captureDir.empty()) {
    capture = ScreenCapture::open(options.captureDir, error);
    if (!capture) return nullptr;
  }
  // The Linux console has an underline cursor and no sequence to shape it.
  bool linuxConsole = env("TERM").starts_with("linux");
  auto tty = TtySession::open(!linuxConsole, error);
  if (!tty) return nullptr;
  FrameWriterOptions frame;
  TerminfoEntry terminfo = readTerminfo(tty->fd());
  frame.depth = chooseColourDepth(env("COLORTERM"), terminfo.colours);
  frame.capabilities = terminfo.capabilities;
  frame.cursorShape = !linuxConsole;
  auto impl = std::make_unique<Impl>(std::move(capture), std::move(tty), frame,
                                     options.graphics.value_or(TerminalGraphics::Symbols),
                                     linuxConsole ? SymbolSet::ConsoleBlocks : SymbolSet::Blocks);
  impl->askImageKinds = !options.graphics && mayAskForImages(environ);
  return std::unique_ptr<TerminalHost>(new TerminalHost(std::move(impl)));
}

TerminalHost::TerminalHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TerminalHost::~TerminalHost() = default;

KeyEvent TerminalHost::waitKey() {
  for (;;) {
    impl_->present();
    if (auto k = impl_->takeKey()) return *k;
    impl_->readInput(impl_->escWaitMs());
  }
}

std::optional<KeyEvent> TerminalHost::pollKey() {
  impl_->present();
  impl_->readInput(0);
  return impl_->takeKey();
}
