#pragma once
// A host shows the virtual PC to someone and hands it keys. The program never
// talks to a terminal: it changes the PC's state, and only when it waits for a
// key does the host present that state and read input.

#include <cstdint>
#include <optional>

struct KeyEvent {
  uint8_t scan;  // BIOS scan code
  uint8_t ch;    // character, 0 for an extended key
  bool operator==(const KeyEvent&) const = default;
};

class Host {
 public:
  virtual ~Host() = default;
  // Presents the PC as it stands and blocks until a key arrives.
  virtual KeyEvent waitKey() = 0;
  // Presents the PC as it stands and returns a key only if one is waiting.
  virtual std::optional<KeyEvent> pollKey() = 0;
};

// The host the keyboard asks; the program installs one before it starts.
void installHost(Host* host);
Host* installedHost();
