#include "platform/web/web_host.h"

#include <emscripten.h>

// The page's side of the handoff is web/page.js (its `Vectorium` object).

// clang-format off
// The screen may have changed: the page draws what did, and has the
// browser's storage take the files that changed at the key wait that follows.
EM_JS(void, vectorium_present, (), {
  Vectorium.present();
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

KeyEvent WebHost::waitKey() {
  vectorium_present();
  return keyFromCode(vectorium_next_key(-1));
}

std::optional<KeyEvent> WebHost::pollKey() {
  vectorium_present();
  int code = vectorium_next_key(0);
  if (code < 0) return std::nullopt;
  return keyFromCode(code);
}
