// The window host's BIOS event for each key the program reads, by the name a
// browser gives the key, with Shift and without: what the page's keys are
// held against. One line a key: "NAME SHIFT SCAN CHAR", or "NAME SHIFT -"
// for a key the program gets nothing from.

#include <SDL.h>

#include <cstdio>

#include "platform/window/sdl_keys.h"

namespace {

struct NamedKey {
  const char* name;  // KeyboardEvent.key
  SDL_Keycode sdl;
};

constexpr NamedKey kKeys[] = {
    {"ArrowUp", SDLK_UP},
    {"ArrowDown", SDLK_DOWN},
    {"ArrowLeft", SDLK_LEFT},
    {"ArrowRight", SDLK_RIGHT},
    {"Home", SDLK_HOME},
    {"End", SDLK_END},
    {"PageUp", SDLK_PAGEUP},
    {"PageDown", SDLK_PAGEDOWN},
    {"Insert", SDLK_INSERT},
    {"Delete", SDLK_DELETE},
    {"Enter", SDLK_RETURN},
    {"Escape", SDLK_ESCAPE},
    {"Backspace", SDLK_BACKSPACE},
    {"Space", SDLK_SPACE},
    {"F1", SDLK_F1},
    {"F2", SDLK_F2},
    {"F3", SDLK_F3},
    {"F4", SDLK_F4},
    {"F5", SDLK_F5},
    {"F6", SDLK_F6},
    {"F7", SDLK_F7},
    {"F8", SDLK_F8},
    {"F9", SDLK_F9},
    {"F10", SDLK_F10},
    {"F11", SDLK_F11},
    {"F12", SDLK_F12},
};

}  // namespace

int main() {
  for (const NamedKey& k : kKeys)
    for (int shift = 0; shift < 2; ++shift) {
      SDL_Keysym sym{};
      sym.sym = k.sdl;
      sym.mod = shift ? KMOD_LSHIFT : KMOD_NONE;
      auto event = keyForSdlKey(sym);
      if (event)
        std::printf("%s %d %d %d\n", k.name, shift, event->scan, event->ch);
      else
        std::printf("%s %d -\n", k.name, shift);
    }
  return 0;
}
