#include "platform/terminal/terminfo.h"

// terminfo is asked what the terminal has; all drawing is our own. A string
// capability counts only when it is the very sequence we send.
#include <curses.h>
#include <term.h>

#include <cstring>

namespace {

char* name(const char* capability) {
  return const_cast<char*>(capability);
}

bool stringIs(const char* capability, const char* ours) {
  const char* s = tigetstr(name(capability));
  return s != nullptr && s != reinterpret_cast<const char*>(-1) && std::strcmp(s, ours) == 0;
}

// The capability, given its parameters, writes exactly `ours`.
bool expandsTo(const char* capability, const char* ours, long p1, long p2 = 0) {
  const char* s = tigetstr(name(capability));
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return false;
  const char* expanded = tiparm(s, p1, p2);
  return expanded != nullptr && std::strcmp(expanded, ours) == 0;
}

}  // namespace

TerminfoEntry readTerminfo(int fd) {
  TerminfoEntry entry;
  int status = 0;
  if (setupterm(nullptr, fd, &status) != OK) return entry;
  entry.colours = tigetnum(name("colors"));
  TerminalCapabilities& c = entry.capabilities;
  c.bce = tigetflag(name("bce")) > 0;
  c.ech = expandsTo("ech", "\x1b[12X", 12);
  c.el = stringIs("el", "\x1b[K");
  c.rep = expandsTo("rep", "x\x1b[11b", 'x', 12);
  del_curterm(set_curterm(nullptr));
  return entry;
}
