#include "support/scripted_host.h"

#include "platform/keys.h"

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

KeyEvent ScriptedHost::waitKey() {
  ++waits_;
  if (keys_.empty()) throw KeysExhausted{};
  KeyEvent k = keys_.front();
  keys_.pop_front();
  return k;
}

std::optional<KeyEvent> ScriptedHost::pollKey() {
  if (keys_.empty()) return std::nullopt;
  KeyEvent k = keys_.front();
  keys_.pop_front();
  return k;
}
