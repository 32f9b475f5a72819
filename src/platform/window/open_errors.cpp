/*
 * Joins fixed text with the caller's detail, which goes in unchanged once per language, so a line
 * break inside it would spoil the one line for each; the messages themselves end without a line
 * break.
 */
#include "platform/window/open_errors.h"

std::string noDisplayMessage() {
  return "не удаётся открыть окно: нет дисплея (не заданы DISPLAY и WAYLAND_DISPLAY).\n"
         "Cannot open the window: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is "
         "set).";
}

std::string displayNotOpenMessage(const std::string& where) {
  return "не удаётся открыть окно: дисплей не открывается (" + where +
         ").\n"
         "Cannot open the window: the display cannot be opened (" +
         where + ").";
}

std::string noVideoDriverMessage(const std::string& detail) {
  return "не удаётся открыть окно: нет годного видеодрайвера (" + detail +
         ").\n"
         "Cannot open the window: there is no usable video driver (" +
         detail + ").";
}
