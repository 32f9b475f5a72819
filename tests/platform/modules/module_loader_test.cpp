// A module that does not load says why in Russian: a system library it
// lacks by its name and the Debian package that brings it, whatever the
// loader's words around it, and any other failure as the module's own.

#include "platform/modules/module_loader.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// The loader's own error for a library of that name that is not there.
std::string loaderErrorFor(const std::string& library) {
  if (dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL)) return "it is there";
  return dlerror();
}

TEST(ModuleLoader, AMissingSystemLibraryIsNamedWithItsPackage) {
  struct Case {
    const char* module;
    std::string library;  // a name no system has, of the library's soname
    const char* package;
  };
  for (const Case& c : {Case{"vectorium-window.so", "libSDL2-2.0.so.0.missing", "libsdl2-2.0-0"},
                        Case{"vectorium-window.so", "libX11.so.6.missing", "libx11-6"},
                        Case{"vectorium-page-printer.so", "libcairo.so.2.missing", "libcairo2"},
                        Case{"vectorium-page-printer.so", "libcups.so.2.missing", "libcups2"}}) {
    SCOPED_TRACE(c.library);
    const std::string error = loaderErrorFor(c.library);
    const std::string said = "нет библиотеки " + c.library + " (пакет " + c.package + ")";
    EXPECT_EQ(moduleLoadCause(c.module, error), said) << error;
    // As the loader says it of a module's dependency, after the module's path.
    EXPECT_EQ(
        moduleLoadCause(c.module, std::string("/usr/lib/vectorium/") + c.module + ": " + error),
        said);
  }
  // A library of no known package: named alone.
  EXPECT_EQ(moduleLoadCause("vectorium-window.so", loaderErrorFor("libvectorium-none.so.1")),
            "нет библиотеки libvectorium-none.so.1");
  // The module itself not loadable: said as the module's, the loader's words kept.
  EXPECT_EQ(moduleLoadCause("vectorium-window.so", "vectorium-window.so: invalid ELF header"),
            "vectorium-window.so не загружается: модуль повреждён или не этой сборки "
            "(vectorium-window.so: invalid ELF header)");
}

}  // namespace
