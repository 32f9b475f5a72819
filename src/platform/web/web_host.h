#pragma once
// The browser host: has the page draw the virtual PC's screen when it may
// have changed (the page takes its pixels from page_picture.cpp), and waits
// for the page's keys without blocking the browser: a key wait gives the
// browser its turn through Asyncify until a key comes.

#include <optional>

#include "platform/host/host.h"

class WebHost : public Host {
 public:
  KeyEvent waitKey() override;
  std::optional<KeyEvent> pollKey() override;
};
