// Starts the program on the terminal it was run from.

#include <cstdio>
#include <cstring>
#include <string>

#include "app/main_program.h"
#include "platform/host.h"
#include "platform/printer.h"
#include "platform/terminal/terminal_host.h"
#include "platform/virtual_pc.h"
#include "version.h"

namespace {

constexpr const char* kUsage =
    "Usage: vectorium [OPTION]...\n"
    "A vocational-orientation questionnaire, in Russian, on an 80x25 text\n"
    "screen: a person answers its questions, the answers are scored on five\n"
    "scales, and the results are shown, printed and kept.\n"
    "\n"
    "Options:\n"
    "  --capture DIR  also write every screen shown to DIR, numbered in order:\n"
    "                 NNNN.txt (characters) and NNNN.attr (attributes, hex),\n"
    "                 NNNN.png for the chart\n"
    "  --printer DEST where printing goes: a file the jobs are appended to\n"
    "                 (lpt1.prn in the current directory unless told), a printer\n"
    "                 device such as /dev/usb/lp0 or /dev/lp0, or |COMMAND to\n"
    "                 pipe each job to a command, e.g. '|lp -d NAME -o raw'\n"
    "  --graphics MODE how the chart is drawn: symbols (Unicode blocks, any\n"
    "                 terminal), sixel or kitty (images); by default what the\n"
    "                 terminal is known to show, and always symbols inside tmux\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Keys: the arrows move in menus and lists, Enter chooses, Esc leaves the\n"
    "screen (on the main menu, the program), F1 leaves a menu.\n"
    "\n"
    "Files, in the current directory: kvttolk.dat (the interpretation text)\n"
    "and kvtfio.dat (the results of tested persons, made on the first save).\n"
    "\n"
    "The terminal must use UTF-8 and be at least 80 columns by 25 rows.\n";

int usageError(const std::string& message) {
  std::fprintf(stderr, "vectorium: %s\n\n%s", message.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  TerminalOptions options;
  std::string printerDest = kDefaultPrinterFile;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::puts("vectorium " VECTORIUM_VERSION);
      return 0;
    }
    if (arg == "--capture") {
      if (i + 1 >= argc) return usageError("--capture needs a directory");
      options.captureDir = argv[++i];
      continue;
    }
    if (arg.starts_with("--capture=")) {
      options.captureDir = arg.substr(std::strlen("--capture="));
      if (options.captureDir.empty()) return usageError("--capture needs a directory");
      continue;
    }
    if (arg == "--printer" || arg.starts_with("--printer=")) {
      if (arg == "--printer") {
        if (i + 1 >= argc) return usageError("--printer needs a destination");
        printerDest = argv[++i];
      } else {
        printerDest = arg.substr(std::strlen("--printer="));
      }
      if (printerDest.empty() || printerDest == "|")
        return usageError("--printer needs a destination");
      continue;
    }
    if (arg == "--graphics" || arg.starts_with("--graphics=")) {
      std::string value;
      if (arg == "--graphics") {
        if (i + 1 >= argc) return usageError("--graphics needs symbols, sixel or kitty");
        value = argv[++i];
      } else {
        value = arg.substr(std::strlen("--graphics="));
      }
      options.graphics = parseTerminalGraphics(value);
      if (!options.graphics) return usageError("--graphics takes symbols, sixel or kitty");
      continue;
    }
    return usageError("unknown option " + arg);
  }

  std::string error;
  auto host = TerminalHost::open(options, error);
  if (!host) {
    std::fprintf(stderr, "vectorium: %s\n", error.c_str());
    return 1;
  }
  installHost(host.get());
  installPrinterSink(openPrinterSink(printerDest));
  resetVirtualPc();
  mainProgram();
  installPrinterSink(nullptr);  // the last job out before the terminal goes back
  installHost(nullptr);
  host.reset();  // the terminal back as it was before anything is printed
  return 0;
}
