/*
 * Decides whether the program was started from a desktop and finds the folders such a start uses.
 * The functions that take their values as arguments hold the path rules, and the ones named for
 * the current user or process feed them from the environment. An empty string stands for no usable
 * folder or text throughout. Entering the user's folder creates it, puts the shipped file there if
 * its name is free, and then makes it the working folder, so relative paths opened afterwards
 * resolve inside it.
 */
#include "platform/desktop/desktop_start.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/files/posix_file.h"
#include "platform/files/program_folder.h"
#include "platform/files/system_error_text.h"

namespace {

// An unset variable and an empty one look the same to callers, which therefore test only for
// emptiness or a leading slash.
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

bool copyInto(const std::string& folder, const std::string& shippedFile, std::string& error) {
  namespace fs = std::filesystem;
  std::string name = fs::path(shippedFile).filename();
  // Anything already under that name counts as done, so a copy the user has changed survives later
  // starts, and the shipped file is not even read.
  if (access((folder + "/" + name).c_str(), F_OK) == 0) return true;
  Fd in = openRegularFile(AT_FDCWD, shippedFile.c_str());
  std::vector<uint8_t> data;
  if (!in.ok() || !readWhole(in.get(), data)) {
    error = "не удаётся прочитать " + shippedFile + ": " + systemErrorText(errno);
    return false;
  }
  // Made only where the name is free: a file of the user's that appeared
  // meanwhile is theirs to keep.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // EEXIST is success here: the name was taken between the check above and this call, and the file
  // now there serves.
  if (!dir.ok() || (!createFile(dir.get(), name.c_str(), data, newFileMode()) && errno != EEXIST)) {
    error = "не удаётся записать " + folder + "/" + name + ": " + systemErrorText(errno);
    return false;
  }
  return true;
}

}  // namespace

StartPlace currentStartPlace() {
  return {isatty(STDIN_FILENO) == 1, isatty(STDOUT_FILENO) == 1, env("DISPLAY"),
          env("WAYLAND_DISPLAY")};
}

bool isDesktopStart(const StartPlace& place) {
  bool display = !place.display.empty() || !place.waylandDisplay.empty();
  return display && !place.stdinIsTerminal && !place.stdoutIsTerminal;
}

std::string userDataFolder(const std::string& xdgDataHome, const std::string& home) {
  if (xdgDataHome.starts_with('/')) return xdgDataHome + "/vectorium";
  if (home.starts_with('/')) return home + "/.local/share/vectorium";
  return "";
}

std::string shippedDataFolder() {
  std::filesystem::path bin = programFolder();
  // A program in /usr/bin gets /usr/share/vectorium. An unknown program folder stays empty, as
  // joining onto it would give a path relative to the working folder.
  return bin.empty() ? "" : (bin.parent_path() / "share" / "vectorium").string();
}

namespace {
// XDG_DOCUMENTS_DIR="$HOME/Документы" in a user-dirs.dirs text, with $HOME
// put in; empty when the line is missing.
std::string documentsDirIn(const std::string& userDirs, const std::string& home) {
  static const std::string kKey = "XDG_DOCUMENTS_DIR=\"";
  size_t at = 0;
  while ((at = userDirs.find(kKey, at)) != std::string::npos) {
    // The key counts only at the start of a line, so a line commented out with # is passed over
    // and the search goes on after it.
    if (at == 0 || userDirs[at - 1] == '\n') break;
    at += kKey.size();
  }
  if (at == std::string::npos) return "";
  size_t from = at + kKey.size(), to = userDirs.find('"', from);
  if (to == std::string::npos) return "";
  std::string dir = userDirs.substr(from, to - from);
  // $HOME is five characters, so with home /home/u the value $HOME/Docs becomes /home/u/Docs.
  // Other values are returned as written, and documentsPrintFolder turns down those that are not
  // absolute.
  if (dir.starts_with("$HOME")) dir = home + dir.substr(5);
  return dir;
}
}  // namespace

std::string documentsPrintFolder(const std::string& xdgDocumentsDir, const std::string& userDirs,
                                 const std::string& home) {
  if (!home.starts_with('/')) return "";
  std::string documents = xdgDocumentsDir;
  // An absolute value from the environment wins. Otherwise the file's answer replaces it, and an
  // empty one fails the next test and leads to the Documents folder.
  if (!documents.starts_with('/')) documents = documentsDirIn(userDirs, home);
  // The file names the home folder itself where a user has no documents folder.
  if (!documents.starts_with('/') || documents == home || documents == home + "/")
    documents = home + "/Documents";
  return documents + "/Vectorium";
}

std::string userDirsText(const std::string& xdgConfigHome, const std::string& home) {
  std::string config = xdgConfigHome.starts_with('/') ? xdgConfigHome : home + "/.config";
  if (!config.starts_with('/')) return "";
  Fd fd = openRegularFile(AT_FDCWD, (config + "/user-dirs.dirs").c_str());
  std::vector<uint8_t> bytes;
  // A file that cannot be read gives the same empty text as a missing one, so the caller falls
  // back without an error.
  if (!fd.ok() || !readWhole(fd.get(), bytes, 1 << 16)) return "";
  return {bytes.begin(), bytes.end()};
}

std::string currentUserDataFolder() {
  return userDataFolder(env("XDG_DATA_HOME"), env("HOME"));
}

std::string existingUserDataFile(const std::string& name) {
  std::string folder = currentUserDataFolder();
  if (folder.empty()) return "";
  std::string file = folder + "/" + name;
  struct stat st;
  // stat follows links, so a link to a regular file is accepted, while a folder or a dangling link
  // gives an empty result.
  return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? file : "";
}

std::string currentDocumentsPrintFolder() {
  return documentsPrintFolder(env("XDG_DOCUMENTS_DIR"),
                              userDirsText(env("XDG_CONFIG_HOME"), env("HOME")), env("HOME"));
}

bool enterUserDataFolder(const std::string& folder, const std::string& shippedFile,
                         std::string& error) {
  if (folder.empty()) {
    error = "не задана домашняя папка (HOME): негде хранить файлы программы";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder)) {
    error = "не удаётся создать папку " + folder + ": " +
            (ec ? systemErrorText(ec.value()) : std::string("это не папка"));
    return false;
  }
  // This must come before chdir: a relative shippedFile is resolved against the folder the program
  // was started in and would not be found from the new one.
  if (!copyInto(folder, shippedFile, error)) return false;
  if (chdir(folder.c_str()) != 0) {
    error = "не удаётся перейти в папку " + folder + ": " + systemErrorText(errno);
    return false;
  }
  return true;
}
