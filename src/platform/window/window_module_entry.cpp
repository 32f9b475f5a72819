// The window module's entry points, which the program finds by name.

#include <SDL.h>

#include <type_traits>

#include "platform/modules/module_entries.h"
#include "platform/window/window_host.h"

// The caller owns the returned pointer; it is null when opening fails, with the reason in *error,
// so error must not be null.
extern "C" Host* vectorium_open_window(const WindowOptions& options, std::string* error) {
  return WindowHost::open(options, *error).release();
}

extern "C" void vectorium_show_message(const char* message) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Векториум", message, nullptr);
}

// A lookup by name checks no types, so a changed signature has to fail here.
static_assert(std::is_same_v<decltype(&vectorium_open_window), OpenWindowEntry>);
static_assert(std::is_same_v<decltype(&vectorium_show_message), ShowMessageEntry>);
