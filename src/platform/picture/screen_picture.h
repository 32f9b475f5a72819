#pragma once
// The PC's screen as a host shows it on an output of any size, the window's
// or the page's: the picture at the PC's size scaled sharp into its 4:3 box
// on black, and after each change only the output's areas that show it, so
// a host sends no more than those.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/graphics/framebuffer.h"
#include "platform/picture/pc_picture.h"
#include "platform/picture/picture_fit.h"
#include "platform/picture/sharp_scaler.h"
#include "platform/screen/screen.h"

class ScreenPicture {
 public:
  struct Update {
    bool whole = false;  // the output is drawn anew: black, then the box
    PictureFit fit{};    // the box on the output
    // Of the output, inside the box: what to draw again. Empty: nothing
    // changed.
    std::vector<PixelRect> areas;
  };

  // What changed on an output of width x height since the last update, for
  // the screen as it is now, blinkMs into the blink (the text screen, or
  // the graphics screen while it is active).
  Update update(const TextScreen& text, const Framebuffer& fb, int64_t blinkMs, int width,
                int height);
  // The output's pixels (0xAARRGGBB) in area, which lies inside the box,
  // into out, a row of `stride` pixels after another.
  void scale(const PixelRect& area, uint32_t* out, int stride) const;
  // The output lost what it showed: the next update draws it whole.
  void forget() { shown_.reset(); }

  // Milliseconds from blinkMs until the screen as it is now blinks; -1 when
  // nothing on it blinks.
  static int64_t msUntilBlink(const TextScreen& text, const Framebuffer& fb, int64_t blinkMs);

 private:
  // What the output shows, to tell what must be drawn again.
  struct Shown {
    bool graphics = false;
    uint64_t changes = 0;  // graphics: the framebuffer's change count
    TextScreen screen{};   // text: cells, cursor position and shape
    BlinkPhase phase{};    // text: the phases that show on it
    int width = 0, height = 0;

    bool operator==(const Shown& o) const;
    bool sameKindAndSize(const Shown& o) const {
      return graphics == o.graphics && width == o.width && height == o.height;
    }
  };

  std::vector<PixelRect> changedText(const Shown& now);
  std::vector<PixelRect> changedGraphics(const Framebuffer& fb);

  // The picture at the PC's size, text or graphics, as the output shows it.
  std::vector<uint32_t> picture_ = std::vector<uint32_t>(kGraphicsWidth * kGraphicsHeight);
  std::vector<uint32_t> nextPicture_ = picture_;  // graphics: drawn here, then compared
  SharpScaler scaler_;
  PictureFit fit_{};
  std::optional<Shown> shown_;  // nullopt: the output is drawn whole
};
