/*
 * Both calls look up an entry point in the window module, which loads on first use and stays
 * loaded.
 */
#include "platform/modules/window_module.h"

#include <cstdio>

#include "platform/modules/module_entries.h"
#include "platform/modules/module_loader.h"

std::unique_ptr<Host> openWindowModule(const WindowOptions& options, std::string& error) {
  std::string cause;
  auto open =
      reinterpret_cast<OpenWindowEntry>(moduleEntry(kWindowModuleFile, kOpenWindowEntry, cause));
  if (!open) {
    error = "не удаётся открыть окно: " + missingModuleText(cause);
    return nullptr;
  }
  // On failure the module fills error itself, and its nullptr becomes an empty pointer.
  return std::unique_ptr<Host>(open(options, &error));
}

void reportDesktopError(const std::string& message) {
  std::fprintf(stderr, "vectorium: %s\n", message.c_str());
  std::string cause;
  auto show =
      reinterpret_cast<ShowMessageEntry>(moduleEntry(kWindowModuleFile, kShowMessageEntry, cause));
  // A load failure stays unsaid here, as the message is already on standard error.
  if (show) show(message.c_str());
}
