/*
 * Takes the process locale from the environment and accepts it only if its character set is UTF-8.
 * The deciding variable is looked up first, because the error messages name it and its value. A
 * failed setlocale is then narrowed down to the character category, and the codeset check comes
 * last, on the locale really in force.
 */
#include "platform/terminal/startup_locale.h"

#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <clocale>
#include <cstdlib>

namespace {

// The variable that decides the character set, and its value; LANG with an
// empty value when none is set.
struct CtypeSetting {
  std::string variable;
  std::string value;
};

CtypeSetting ctypeSetting() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(name);
    // A variable set to an empty string counts as unset: with LC_ALL and LC_CTYPE empty and
    // LANG=ru_RU.UTF-8, the result is LANG and its value.
    if (v && *v) return {name, v};
  }
  return {"LANG", ""};
}

bool installed(const std::string& name) {
  // Tries the name in a separate locale object, so the process locale is left alone.
  locale_t l = newlocale(LC_CTYPE_MASK, name.c_str(), nullptr);
  if (!l) return false;
  freelocale(l);
  return true;
}

// "ru_RU.UTF-8" and "ru_RU@x" give "ru_RU".
std::string languageAndTerritory(const std::string& name) {
  return name.substr(0, name.find_first_of(".@"));
}

std::string notInstalled(const CtypeSetting& s) {
  std::string base = languageAndTerritory(s.value);
  std::string make = "sudo localedef -i " + base + " -f UTF-8 " + base + ".UTF-8";
  // Reassigns the variable that decided, since a lower one would have no effect: LANG=C.UTF-8
  // changes nothing while LC_ALL is set.
  std::string run = s.variable + "=C.UTF-8 vectorium";
  return "локаль " + s.value + " из " + s.variable +
         " не установлена в системе.\n"
         "  Запустите программу с установленной локалью UTF-8: " +
         run +
         "\n"
         "  или установите эту: " +
         make +
         " (в Debian также: sudo dpkg-reconfigure locales).\n"
         "The locale " +
         s.value + " named by " + s.variable +
         " is not installed.\n"
         "  Start the program with a UTF-8 locale that is installed: " +
         run +
         "\n"
         "  or install this one: " +
         make + " (on Debian also: sudo dpkg-reconfigure locales).";
}

std::string notUtf8(const CtypeSetting& s, const std::string& codeset) {
  std::string run = s.variable + "=C.UTF-8 vectorium";
  std::string named = s.value.empty() ? "" : " (" + s.variable + "=" + s.value + ")";
  return "программа пишет в терминал в UTF-8, а кодировка локали" + named + " — " + codeset +
         ".\n"
         "  Запустите её в локали UTF-8, например: " +
         run +
         "\n"
         "The program writes UTF-8 to the terminal, but the locale's character set" +
         named + " is " + codeset +
         ".\n"
         "  Start it in a UTF-8 locale, for example: " +
         run;
}

}  // namespace

bool setUtf8Locale(std::string& error) {
  CtypeSetting setting = ctypeSetting();
  if (!std::setlocale(LC_ALL, "")) {
    // Another category's locale may be the missing one; only the
    // characters matter here.
    if (!setting.value.empty() && !installed(setting.value)) {
      error = notInstalled(setting);
      return false;
    }
    // The failed LC_ALL call changed nothing, so the character category is set by itself.
    std::setlocale(LC_CTYPE, "");
  }
  // The program's own number formatting stays the same everywhere.
  std::setlocale(LC_NUMERIC, "C");
  // Reads the LC_CTYPE now in force, so it must follow the setlocale calls.
  std::string codeset = nl_langinfo(CODESET);
  if (strcasecmp(codeset.c_str(), "UTF-8") == 0 || strcasecmp(codeset.c_str(), "utf8") == 0)
    return true;
  error = notUtf8(setting, codeset);
  return false;
}
