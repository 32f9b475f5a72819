#pragma once
// Why the window does not open, each message in Russian and then in English
// on a line of its own, as the program's other messages.

#include <string>

// Neither DISPLAY nor WAYLAND_DISPLAY is set.
std::string noDisplayMessage();
// None of the displays named answers; `where` names them ("DISPLAY=:99").
std::string displayNotOpenMessage(const std::string& where);
// The display answers but SDL has no driver that can use it; `detail` is
// SDL's own word.
std::string noVideoDriverMessage(const std::string& detail);
