#pragma once
// SDL's key and text events as BIOS key events: the keys that type no text by
// their key code, whatever the keyboard layout; typed text by its characters,
// each as its CP866 code (a character CP866 lacks is dropped).

#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/host/host.h"

// The BIOS event of a key that types no text; nullopt for keys the PC had no
// event for here (letters and digits come as text, and so does the keypad
// while Num Lock is on).
std::optional<KeyEvent> keyForSdlKey(const SDL_Keysym& key);

// The keys that type the UTF-8 text of a text input event. Spaces and control
// characters are left out: they come as key events.
std::vector<KeyEvent> keysForText(std::string_view utf8);

// Keys the window takes for itself: F11 and Alt+Enter switch full screen.
bool isFullScreenToggle(const SDL_Keysym& key);
