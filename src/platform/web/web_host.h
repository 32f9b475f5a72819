#pragma once
// The browser host: hands the virtual PC's screen to the page's script (the
// text screen's cells, or the graphics screen's colour numbers), which draws
// it, and waits for the page's keys without blocking the browser: a key wait
// gives the browser its turn through Asyncify until a key comes.

#include <optional>

#include "platform/host/host.h"

class WebHost : public Host {
 public:
  // Tells the page the font and the colours it draws with.
  WebHost();

  KeyEvent waitKey() override;
  std::optional<KeyEvent> pollKey() override;

 private:
  // Hands the screen over when it changed since it was last handed over,
  // and has the browser's storage take the files that changed.
  void present();

  bool shownGraphics_ = false;
  uint64_t shownChanges_ = 0;
  bool shownOnce_ = false;
};
