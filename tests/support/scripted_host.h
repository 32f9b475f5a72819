#pragma once
// A host that plays a script of keys. When the script runs dry the wait
// throws KeysExhausted, so a test sees the screen and the program's state
// exactly as they stood at that wait.

#include <deque>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <variant>

#include "platform/host/host.h"

struct KeysExhausted {};

class ScriptedHost : public Host {
 public:
  ScriptedHost& press(KeyEvent k);
  ScriptedHost& press(std::initializer_list<KeyEvent> ks);
  // Runs action when the script reaches it, just before the next key is
  // handed out: the place to change the world between two keys.
  ScriptedHost& then(std::function<void()> action);
  // Types each CP866 byte of text as a key.
  ScriptedHost& type(std::string_view text);

  KeyEvent waitKey() override;
  std::optional<KeyEvent> pollKey() override;

  int waits() const { return waits_; }
  bool done() const { return keys_.empty(); }

 private:
  std::optional<KeyEvent> next();

  std::deque<std::variant<KeyEvent, std::function<void()>>> keys_;
  int waits_ = 0;
};
