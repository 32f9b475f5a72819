/*
 * Finds the folder of the pupils' page and reads its files into a map by name, each with its
 * content type. A needed file that is absent, or one that cannot be read, fails the whole load
 * with a reason in why. Last, index.html is changed in memory to load the class script as well;
 * the file on disk stays as it is.
 */
#include "cli/class/page_files.h"

#include <fcntl.h>

#include <cctype>
#include <cerrno>
#include <filesystem>

#include "platform/desktop/desktop_start.h"
#include "platform/files/posix_file.h"
#include "platform/files/program_folder.h"
#include "platform/files/system_error_text.h"

namespace {

// Must match the line in index.html to the character, as loadPageFiles looks for it to place the
// class script.
constexpr const char* kPageScript = "<script src=\"page.js\"></script>";
constexpr const char* kClassScript = "<script src=\"class_mode.js\"></script>";
// No file of the page is near this; a larger one is not the page's.
constexpr size_t kMaxPageFileSize = 64 << 20;

// Suffixes are compared with their dot and in lower case, so ".mjs" is not taken for ".js"; an
// unknown one gets the general binary type.
const char* typeOf(const std::string& name) {
  static constexpr struct {
    const char* suffix;
    const char* type;
  } kTypes[] = {{".html", "text/html; charset=utf-8"},
                {".js", "text/javascript; charset=utf-8"},
                {".mjs", "text/javascript; charset=utf-8"},
                {".css", "text/css; charset=utf-8"},
                {".json", "application/json"},
                {".webmanifest", "application/manifest+json"},
                {".png", "image/png"},
                {".svg", "image/svg+xml"},
                {".wasm", "application/wasm"}};
  for (const auto& t : kTypes)
    if (name.ends_with(t.suffix)) return t.type;
  return "application/octet-stream";
}

// A name the page's own files have: letters, digits, '.', '-', '_', not
// hidden.
bool plainName(const std::string& name) {
  // A slash does not pass, so a name cannot lead out of the folder. The cast is needed because
  // isalnum is undefined for negative char values.
  if (name.empty() || name[0] == '.') return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'))
      return false;
  return true;
}

}  // namespace

std::string findPageFolder() {
  // A "web" folder beside the program wins if it has an index.html. The shipped one is returned
  // unchecked; loadPageFiles reports it if it is absent.
  std::filesystem::path beside = programFolder() / "web";
  if (std::filesystem::exists(beside / "index.html")) return beside.string();
  return shippedDataFolder() + "/web";
}

bool loadPageFiles(const std::string& folder, std::map<std::string, PageFile>& files,
                   std::string& why) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.ok()) {
    why = "нет страницы в " + folder + ": " + systemErrorText(errno);
    return false;
  }
  for (const std::string& name : entryNames(dir.get())) {
    // The page's worker is not for a class (the page never registers it):
    // it would answer the counsellor's page with the pupils'.
    if (!plainName(name) || name == "service_worker.js") continue;
    Fd file = openRegularFile(dir.get(), name.c_str());
    if (!file.ok()) continue;  // a folder or a link's target elsewhere
    std::vector<uint8_t> bytes;
    if (!readWhole(file.get(), bytes, kMaxPageFileSize + 1) || bytes.size() > kMaxPageFileSize) {
      why = "не прочесть " + folder + "/" + name;
      return false;
    }
    files[name] = {std::string(bytes.begin(), bytes.end()), typeOf(name)};
  }
  // Checked at the start, so that an incomplete page stops the program here and not in a pupil's
  // browser.
  for (const char* needed : {"index.html", "page.js", "vectorium.js", "class_mode.js"})
    if (!files.count(needed)) {
      why = "в " + folder + " нет " + needed + " (страницу собирает make web)";
      return false;
    }
  std::string& index = files["index.html"].bytes;
  size_t at = index.find(kPageScript);
  if (at == std::string::npos) {
    why = "в " + folder + "/index.html нет строки " + kPageScript;
    return false;
  }
  // Inserted before the tag that was found: plain scripts run in document order, so class_mode.js
  // runs before page.js.
  index.insert(at, std::string(kClassScript) + "\n");
  return true;
}
