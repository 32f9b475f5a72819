#include "platform/web/web_host.h"

#include <emscripten.h>

#include "platform/graphics/framebuffer.h"
#include "platform/graphics/pc_fonts.h"
#include "platform/graphics/vga_palette.h"
#include "platform/screen/screen.h"

// The page's side of the handoff is web/page.js (its `Vectorium` object).

// clang-format off
EM_JS(void, vectorium_take_font, (const uint8_t* font, const uint8_t* palette), {
  Vectorium.takeFont(HEAPU8.slice(font, font + 256 * 16), HEAPU8.slice(palette, palette + 48));
});
EM_JS(void, vectorium_show_text, (const uint8_t* memory, int col, int row, int start, int end), {
  Vectorium.showText(HEAPU8.subarray(memory, memory + 4000), col, row, start, end);
});
EM_JS(void, vectorium_show_graphics, (const uint8_t* pixels, int background), {
  Vectorium.showGraphics(HEAPU8.subarray(pixels, pixels + 640 * 480), background);
});
// The next key as scan << 8 | character: with ms 0 one already waiting or -1
// (the browser has its turn meanwhile), with ms -1 as long as it takes. The
// files are handed to the browser's storage first, so nothing written is
// lost with the tab.
EM_ASYNC_JS(int, vectorium_next_key, (int ms), {
  return await Vectorium.nextKey(ms);
});
// clang-format on

namespace {

KeyEvent keyFromCode(int code) {
  return {static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code & 0xFF)};
}

}  // namespace

WebHost::WebHost() {
  uint8_t palette[16 * 3];
  for (int c = 0; c < 16; ++c) {
    palette[c * 3] = kVgaPalette[c].r;
    palette[c * 3 + 1] = kVgaPalette[c].g;
    palette[c * 3 + 2] = kVgaPalette[c].b;
  }
  vectorium_take_font(&kPcFont8x16[0][0], palette);
}

void WebHost::present() {
  const Framebuffer& fb = framebuffer();
  if (fb.active) {
    if (shownOnce_ && shownGraphics_ && shownChanges_ == fb.changes) return;
    vectorium_show_graphics(fb.pixels.data(), fb.background);
    shownChanges_ = fb.changes;
  } else {
    // The page compares the cells with those it shows: copying 4000 bytes
    // costs less than keeping a copy here.
    const TextScreen& s = textScreen();
    vectorium_show_text(s.memory.data(), s.cursorCol, s.cursorRow, s.cursorStart, s.cursorEnd);
  }
  shownGraphics_ = fb.active;
  shownOnce_ = true;
}

KeyEvent WebHost::waitKey() {
  present();
  return keyFromCode(vectorium_next_key(-1));
}

std::optional<KeyEvent> WebHost::pollKey() {
  present();
  int code = vectorium_next_key(0);
  if (code < 0) return std::nullopt;
  return keyFromCode(code);
}
