#pragma once
// A host that plays a script of keys. When the script runs dry the wait
// throws KeysExhausted, so a test sees the screen and the program's state
// exactly as they stood at that wait.

#include <deque>
#include <initializer_list>
#include <string_view>

#include "platform/host.h"

struct KeysExhausted {};

class ScriptedHost : public Host {
 public:
  ScriptedHost& press(KeyEvent k);
  ScriptedHost& press(std::initializer_list<KeyEvent> ks);
  // Types each CP866 byte of text as a key.
  ScriptedHost& type(std::string_view text);

  KeyEvent waitKey() override;
  std::optional<KeyEvent> pollKey() override;

  int waits() const { return waits_; }
  bool done() const { return keys_.empty(); }

 private:
  std::deque<KeyEvent> keys_;
  int waits_ = 0;
};
