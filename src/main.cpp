// Starts the program on the terminal it was run from, or in a window.

#include <getopt.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/main_program.h"
#include "platform/desktop/desktop_start.h"
#include "platform/host/host.h"
#include "platform/modules/module_entries.h"
#include "platform/modules/page_printer_module.h"
#include "platform/modules/window_module.h"
#include "platform/page_printer/page_layout.h"
#include "platform/page_printer/paper.h"
#include "platform/printer/printer.h"
#include "platform/terminal/terminal_host.h"
#include "platform/virtual_pc.h"
#include "platform/window/window_host.h"  // its options only: the host is in its module
#include "print/program_files_not_printed.h"
#include "program_help.h"
#include "results/interpretation_text.h"
#include "version.h"

namespace {

// A wrong command line: what is wrong in Russian, then in English, and a
// pointer to the help.
int usageError(const std::string& russian, const std::string& english) {
  std::fprintf(stderr,
               "vectorium: %s\n"
               "vectorium: %s\n"
               "Подробнее: vectorium --help\n",
               russian.c_str(), english.c_str());
  return 2;
}

enum Option { kCapture = 256, kPrinter, kPaper, kLayout, kGraphics, kWindow, kHelp, kVersion };

constexpr option kOptions[] = {
    {"capture", required_argument, nullptr, kCapture},
    {"printer", required_argument, nullptr, kPrinter},
    {"paper", required_argument, nullptr, kPaper},
    {"layout", required_argument, nullptr, kLayout},
    {"graphics", required_argument, nullptr, kGraphics},
    {"window", no_argument, nullptr, kWindow},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// What an option's value must be, in Russian and in English.
struct ValueNeeded {
  const char* russian;
  const char* english;
};

ValueNeeded valueNeeded(int opt) {
  switch (opt) {
    case kCapture:
      return {"нужна папка", "needs a directory"};
    case kPrinter:
      return {"нужно, куда печатать", "needs a destination"};
    case kPaper:
      return {"нужно a4 или letter", "takes a4 or letter"};
    case kLayout:
      return {"нужно report или dot-matrix", "takes report or dot-matrix"};
    case kGraphics:
      return {"нужно symbols, sixel или kitty", "takes symbols, sixel or kitty"};
    default:
      return {"нужно значение", "needs a value"};
  }
}

int missingValue(const std::string& option, int opt) {
  ValueNeeded needed = valueNeeded(opt);
  return usageError(option + ": " + needed.russian, option + " " + needed.english);
}

// What the command line asks for; a value of `exit` ends the program there.
struct Settings {
  TerminalOptions terminal;
  std::string printerDest = kDefaultPrinterFile;
  bool printerGiven = false;
  bool window = false;
  Paper paper = Paper::A4;
  PageLayout layout = PageLayout::Report;
  std::optional<int> exit;
};

Settings parseOptions(int argc, char** argv) {
  Settings settings;
  auto stop = [&settings](int code) {
    settings.exit = code;
    return settings;
  };
  opterr = 0;  // the messages below say more than getopt's
  optind = 1;
  for (;;) {
    int previous = optind;
    int opt = getopt_long(argc, argv, ":hV", kOptions, nullptr);
    if (opt == -1) break;
    std::string value = optarg ? optarg : "";
    switch (opt) {
      case 'h':
      case kHelp:
        printHelpText(kProgramHelp);
        return stop(0);
      case 'V':
      case kVersion:
        std::puts("vectorium " VECTORIUM_VERSION);
        return stop(0);
      case kCapture:
        if (value.empty()) return stop(missingValue("--capture", kCapture));
        settings.terminal.captureDir = value;
        break;
      case kPrinter:
        if (value.empty() || value == "|") return stop(missingValue("--printer", kPrinter));
        if (value == "pdf:")
          return stop(
              usageError("--printer pdf: нужна папка после pdf:", "--printer pdf: needs a folder"));
        settings.printerDest = value;
        settings.printerGiven = true;
        break;
      case kPaper: {
        auto paper = parsePaper(value);
        if (!paper) return stop(missingValue("--paper", kPaper));
        settings.paper = *paper;
        break;
      }
      case kLayout:
        if (value != "report" && value != "dot-matrix")
          return stop(missingValue("--layout", kLayout));
        settings.layout = value == "report" ? PageLayout::Report : PageLayout::DotMatrix;
        break;
      case kGraphics:
        settings.terminal.graphics = parseTerminalGraphics(value);
        if (!settings.terminal.graphics) return stop(missingValue("--graphics", kGraphics));
        break;
      case kWindow:
        settings.window = true;
        break;
      case ':':
        return stop(missingValue(argv[previous], optopt));
      default:
        return stop(usageError(std::string("неизвестный параметр ") + argv[previous],
                               std::string("unknown option ") + argv[previous]));
    }
  }
  if (optind < argc)
    settings.exit = usageError(std::string("лишний аргумент ") + argv[optind],
                               std::string("unexpected argument ") + argv[optind]);
  return settings;
}

// pdf: and cups: are the page printer's, loaded at their first job; the rest
// the platform's sinks.
std::unique_ptr<PrinterSink> openSink(const std::string& dest, Paper paper, PageLayout layout) {
  if (dest.starts_with("pdf:") || dest.starts_with("cups:") ||
      dest.starts_with(kCupsElsePdfDestination))
    return openPagePrinterSink(dest, static_cast<int>(paper), static_cast<int>(layout));
  return openPrinterSink(dest);
}

// From the desktop nobody reads a file of printer bytes: CUPS's default
// printer where there is one, else PDF files in the user's documents, as
// the page printer finds at the first job.
std::string desktopPrinter(const std::string& otherwise) {
  std::string folder = currentDocumentsPrintFolder();
  return folder.empty() ? otherwise : kCupsElsePdfDestination + folder;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings = parseOptions(argc, argv);
  if (settings.exit) return *settings.exit;

  // From the desktop menu: a window, and the files in the user's own folder.
  bool desktop = !settings.window && isDesktopStart(currentStartPlace());
  std::string error;
  if (desktop) {
    std::string folder = currentUserDataFolder();
    std::string shipped = shippedDataFolder() + "/" + kInterpretationFileName;
    if (!enterUserDataFolder(folder, shipped, error)) {
      reportDesktopError(error);
      return 1;
    }
    if (!settings.printerGiven) settings.printerDest = desktopPrinter(settings.printerDest);
  }
  std::unique_ptr<Host> host;
  if (settings.window || desktop)
    host = openWindowModule({.captureDir = settings.terminal.captureDir}, error);
  else
    host = TerminalHost::open(settings.terminal, error);
  if (!host) {
    if (desktop)
      reportDesktopError(error);
    else
      std::fprintf(stderr, "vectorium: %s\n", error.c_str());
    return 1;
  }
  installHost(host.get());
  resetVirtualPc();
  installPrinterSink(openSink(settings.printerDest, settings.paper, settings.layout));
  keepPrinterOffProgramFiles();
  mainProgram();
  installPrinterSink(nullptr);  // the last job out before the terminal goes back
  installHost(nullptr);
  host.reset();  // the terminal back as it was (or the window closed)
  return 0;
}
