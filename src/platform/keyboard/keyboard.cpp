#include "platform/keyboard/keyboard.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/host/host.h"

namespace {
std::deque<KeyEvent> waiting;  // keys seen by bioskey(1), not yet taken
int pendingScan = -1;          // second half of an extended key for getch
std::vector<KeyWaitListener> listeners;

void keyWaitBegins() {
  for (KeyWaitListener listener : listeners) listener();
}

KeyEvent takeKey() {
  keyWaitBegins();
  if (!waiting.empty()) {
    KeyEvent k = waiting.front();
    waiting.pop_front();
    return k;
  }
  return installedHost()->waitKey();
}
}  // namespace

int getch() {
  if (pendingScan >= 0) {
    int scan = pendingScan;
    pendingScan = -1;
    return scan;
  }
  KeyEvent k = takeKey();
  if (k.ch == 0) {
    pendingScan = k.scan;
    return 0;
  }
  return k.ch;
}

int bioskey(int cmd) {
  if (cmd == 1) {
    if (waiting.empty()) {
      keyWaitBegins();
      if (auto k = installedHost()->pollKey()) waiting.push_back(*k);
    }
    if (waiting.empty()) return 0;
    int code = waiting.front().scan << 8 | waiting.front().ch;
    return code != 0 ? code : -1;  // a key is waiting even if both bytes are 0
  }
  if (cmd == 0) {
    KeyEvent k = takeKey();
    return k.scan << 8 | k.ch;
  }
  return 0;  // shift state: no shift keys are tracked
}

void resetKeyboard() {
  waiting.clear();
  pendingScan = -1;
}

void addKeyWaitListener(KeyWaitListener listener) {
  if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
    listeners.push_back(listener);
}

void removeKeyWaitListeners() {
  listeners.clear();
}
