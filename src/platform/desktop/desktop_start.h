#pragma once
// A start from the desktop menu: no terminal, a display to open a window on,
// and the program's files in a folder of the user's own.

#include <string>

struct StartPlace {
  bool stdinIsTerminal;
  bool stdoutIsTerminal;
  std::string display;         // DISPLAY, empty when unset
  std::string waylandDisplay;  // WAYLAND_DISPLAY, empty when unset
};

// This process's standard streams and environment.
StartPlace currentStartPlace();

// Started from neither a terminal's input nor its output, with a display.
bool isDesktopStart(const StartPlace& place);

// The folder of the user's files: $XDG_DATA_HOME/vectorium, or
// $HOME/.local/share/vectorium when XDG_DATA_HOME is unset or not absolute.
// Empty when neither gives an absolute path.
std::string userDataFolder(const std::string& xdgDataHome, const std::string& home);
// The same for this process's environment.
std::string currentUserDataFolder();

// The regular file name in the user's folder (where a start from the desktop
// keeps its files), or empty when there is none.
std::string existingUserDataFile(const std::string& name);

// Where the installed program keeps the files it comes with: share/vectorium
// beside the bin folder the running program is in.
std::string shippedDataFolder();

// Where a start from the desktop prints when --printer does not say: the
// Vectorium folder in the user's documents folder, which is
// XDG_DOCUMENTS_DIR, else the one the user-dirs.dirs file (its text given)
// names, else ~/Documents. Empty without an absolute home.
std::string documentsPrintFolder(const std::string& xdgDocumentsDir, const std::string& userDirs,
                                 const std::string& home);
// The same for this process's environment.
std::string currentDocumentsPrintFolder();

// The text of the user's user-dirs.dirs ($XDG_CONFIG_HOME, else ~/.config);
// empty when there is none.
std::string userDirsText(const std::string& xdgConfigHome, const std::string& home);

// Makes the user's folder when missing, copies shippedFile (the program's
// interpretation file) there when the folder has no file of that name, and
// makes the folder the current one; false and a message in Russian when one
// of these fails.
bool enterUserDataFolder(const std::string& folder, const std::string& shippedFile,
                         std::string& error);
