#include "platform/modules/module_loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <map>
#include <string_view>

#include "platform/files/posix_file.h"
#include "platform/files/program_folder.h"
#include "platform/files/system_error_text.h"

namespace {

// The Debian packages of the libraries the modules link, for the message
// when one is missing.
struct LibraryPackage {
  std::string_view soname;
  std::string_view package;
};
constexpr LibraryPackage kLibraryPackages[] = {
    {"libSDL2-2.0.so", "libsdl2-2.0-0"},
    {"libX11.so", "libx11-6"},
    {"libcairo.so", "libcairo2"},
    {"libcups.so", "libcups2"},
    {"libpangocairo-1.0.so", "libpangocairo-1.0-0"},
    {"libpango-1.0.so", "libpango-1.0-0"},
    {"libxlsxwriter.so", "libxlsxwriter4"},
};

// "libfoo.so.1" of "libfoo.so.1: cannot open shared object file: ...", or
// of the same after the loading module's path; empty for any other error.
std::string missingLibrary(std::string_view error) {
  size_t end = error.find(": cannot open shared object file");
  if (end == std::string_view::npos) return "";
  std::string_view head = error.substr(0, end);
  size_t start = head.rfind(": ");
  head = start == std::string_view::npos ? head : head.substr(start + 2);
  return std::filesystem::path(head).filename().string();
}

std::string missingLibraryCause(const std::string& library) {
  std::string cause = "нет библиотеки " + library;
  for (const LibraryPackage& known : kLibraryPackages)
    if (library.starts_with(known.soname)) cause += " (пакет " + std::string(known.package) + ")";
  return cause;
}

std::span<const BuiltModule> builtModules;

// Why the module at path is not the one the build made, or empty when it
// is (or nothing was recorded of it).
std::string notTheBuiltModule(const std::string& path, std::string_view file) {
  const BuiltModule* built = nullptr;
  for (const BuiltModule& m : builtModules)
    if (file == m.file) built = &m;
  if (!built) return "";
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st {};
  if (!fd.ok() || fstat(fd.get(), &st) != 0)
    return std::string(file) + " не читается: " + systemErrorText(errno);
  const std::string other = std::string(file) + " не тот, что собран с программой";
  if (static_cast<uint64_t>(st.st_size) != built->size)
    return other + " (" + std::to_string(st.st_size) + " байт вместо " +
           std::to_string(built->size) + "), его ставит пакет vectorium";
  std::vector<uint8_t> bytes;
  if (!readWhole(fd.get(), bytes))
    return std::string(file) + " не читается: " + systemErrorText(errno);
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size()));
  if (crc != built->crc32) return other + " (другая контрольная сумма), его ставит пакет vectorium";
  return "";
}

void* load(const char* file, std::string& cause) {
  static std::map<std::string, void*> loaded;
  if (auto it = loaded.find(file); it != loaded.end()) return it->second;
  for (const std::string& folder : moduleFolders()) {
    std::string path = folder + "/" + file;
    if (access(path.c_str(), F_OK) != 0) continue;
    cause = notTheBuiltModule(path, file);
    if (!cause.empty()) return nullptr;
    // Every symbol now: a module that cannot work is said at once, not at
    // its first call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      cause = moduleLoadCause(file, dlerror());
      return nullptr;
    }
    return loaded[file] = handle;
  }
  cause = std::string("нет файла ") + file;
  return nullptr;
}

}  // namespace

std::string moduleLoadCause(const char* file, const std::string& loaderError) {
  const std::string library = missingLibrary(loaderError);
  if (!library.empty() && library != file) return missingLibraryCause(library);
  // The loader's own words stay in brackets, for whoever is asked to help.
  return std::string(file) + " не загружается: модуль повреждён или не этой сборки (" +
         loaderError + ")";
}

void recordBuiltModules(std::span<const BuiltModule> modules) {
  builtModules = modules;
}

std::vector<std::string> moduleFolders() {
  std::filesystem::path bin = programFolder();
  if (bin.empty()) return {};
  return {bin.string(), (bin.parent_path() / "lib" / "vectorium").string()};
}

std::string missingModuleText(const std::string& cause) {
  if (!cause.starts_with("нет файла")) return cause;
  std::string folders;
  for (const std::string& folder : moduleFolders())
    folders += (folders.empty() ? "" : ", ") + folder;
  return cause + " (искали в " + folders + "), его ставит пакет vectorium";
}

void* moduleEntry(const char* file, const char* entry, std::string& cause) {
  void* handle = load(file, cause);
  if (!handle) return nullptr;
  void* address = dlsym(handle, entry);
  if (!address) cause = std::string("в ") + file + " нет " + entry;
  return address;
}
