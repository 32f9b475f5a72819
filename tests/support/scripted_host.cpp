/*
 * Keeps keys and actions in one queue, in the order the test added them. waitKey and pollKey both
 * take from it through next, which first runs the actions standing before a key.
 */
#include "support/scripted_host.h"

#include "platform/keyboard/keys.h"

ScriptedHost& ScriptedHost::press(KeyEvent k) {
  keys_.push_back(k);
  return *this;
}

ScriptedHost& ScriptedHost::press(std::initializer_list<KeyEvent> ks) {
  for (KeyEvent k : ks) keys_.push_back(k);
  return *this;
}

ScriptedHost& ScriptedHost::type(std::string_view text) {
  for (char c : text) keys_.push_back(keys::character(static_cast<uint8_t>(c)));
  return *this;
}

ScriptedHost& ScriptedHost::then(std::function<void()> action) {
  keys_.push_back(std::move(action));
  return *this;
}

std::optional<KeyEvent> ScriptedHost::next() {
  while (!keys_.empty() && std::holds_alternative<std::function<void()>>(keys_.front())) {
    auto action = std::get<std::function<void()>>(keys_.front());
    // Popped before it runs, so an action that itself asks for a key does not meet itself again.
    keys_.pop_front();
    action();
  }
  if (keys_.empty()) return std::nullopt;
  KeyEvent k = std::get<KeyEvent>(keys_.front());
  keys_.pop_front();
  return k;
}

KeyEvent ScriptedHost::waitKey() {
  ++waits_;
  if (auto k = next()) return *k;
  throw KeysExhausted{};
}

std::optional<KeyEvent> ScriptedHost::pollKey() {
  return next();
}
