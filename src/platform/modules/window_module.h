#pragma once
// The window host, from its module, loaded for a window start only.

#include <memory>
#include <string>

#include "platform/host/host.h"

struct WindowOptions;  // the window host's, whose module takes them as they are

// Opens the window; nullptr and a message when it cannot: one line in
// Russian when the module is missing or cannot be loaded (naming the file or
// the package), the window's own in Russian and English when the window
// cannot be opened.
std::unique_ptr<Host> openWindowModule(const WindowOptions& options, std::string& error);

// A message for someone who started the program from the desktop and has no
// terminal to read it in: on standard error and, where the window module
// loads, in a message box.
void reportDesktopError(const std::string& message);
