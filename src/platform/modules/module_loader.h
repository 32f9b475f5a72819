#pragma once
// Loads a module of the program the first time it is needed, from beside the
// program (the build tree) or from the library folder of its installation
// (PREFIX/lib/vectorium for PREFIX/bin/vectorium). A module stays loaded.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A module as the program's build made it.
struct BuiltModule {
  const char* file;
  uint64_t size;
  uint32_t crc32;
};

// The modules the build made (a source the build writes calls this): from
// then on a module file of another size or checksum is refused before it is
// loaded, as a module truncated or from another build would crash the
// program once mapped. Without a record, as in the tests, none is checked.
void recordBuiltModules(std::span<const BuiltModule> modules);

// Where modules are looked for, in order.
std::vector<std::string> moduleFolders();

// Why the module file did not load, from the system loader's error: the
// library it lacks and the Debian package that brings it, where that is it.
std::string moduleLoadCause(const char* file, const std::string& loaderError);

// The address of entry in the module file; nullptr and the cause, a short
// Russian phrase that names the missing file or library (and the package
// that brings a library), when the module cannot be found or loaded.
void* moduleEntry(const char* file, const char* entry, std::string& cause);

// cause as a message gives it: for a module file not found, with where it
// was looked for and the package that brings it.
std::string missingModuleText(const std::string& cause);
