#include "web_class_code.h"

#include <emscripten.h>

#include <string>
#include <string_view>

#include "platform/screen/console.h"
#include "platform/text/cp866.h"
#include "tui/cursor_shape.h"
#include "tui/draw_box.h"
#include "tui/line_editor.h"
#include "tui/screen_attributes.h"

// The page's side is class_mode.js (its `ClassMode` object).
// clang-format off
EM_JS(int, vectorium_class_mode, (), {
  return typeof ClassMode !== 'undefined' && ClassMode.active ? 1 : 0;
});
// Text from the page as UTF-8 into out (size bytes with the NUL).
EM_JS(void, vectorium_class_code_hint, (char* out, int size), {
  const bytes = new TextEncoder().encode(ClassMode.codeHint()).slice(0, size - 1);
  HEAPU8.set(bytes, out);
  HEAPU8[out + bytes.length] = 0;
});
// "" when the server took the code, else why not, in Russian.
EM_ASYNC_JS(void, vectorium_class_try_code, (const char* typed, char* out, int size), {
  const why = await ClassMode.tryCode(UTF8ToString(typed));
  const bytes = new TextEncoder().encode(why).slice(0, size - 1);
  HEAPU8.set(bytes, out);
  HEAPU8[out + bytes.length] = 0;
});
// clang-format on

namespace {

constexpr int kLeft = 12, kTop = 6, kRight = 68, kBottom = 19;
constexpr int kCodeRoom = 13;  // ten symbols, the dash and a space or two
constexpr int kWrapColumns = 52;

void centred(int row, const char* cp866, uint8_t attr) {
  textattr(attr);
  gotoxy(kLeft + (kRight - kLeft + 1 - static_cast<int>(std::string_view(cp866).size())) / 2, row);
  cputs(cp866);
}

// A message cut into lines of the box's width, at spaces.
std::string wrapped(std::string_view text) {
  std::string out, line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(start, end - start);
    if (!line.empty() && line.size() + 1 + word.size() > kWrapColumns) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + std::string(word);
    start = end + 1;
  }
  return out + line;
}

// The server's answer under the code, in the colours of the program's notices.
void showRefusal(std::string_view cp866) {
  std::string text = wrapped(cp866);
  int row = kTop + 8;
  for (size_t start = 0; start <= text.size() && row <= kTop + 10; ++row) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    line.resize(kRight - kLeft - 3, ' ');
    textattr(0x4E);
    gotoxy(kLeft + 2, row);
    cputs((" " + line).c_str());
    start = end + 1;
  }
}

void drawCodeBox() {
  textattr(0x17);
  clrscr();
  drawBox(kLeft, kTop, kRight, kBottom, 0x1F, 0x1E, kBoxDouble | kBoxShadow);
  centred(kTop + 1, "Тестирование класса"_cp866, kHintAttr);
  centred(kTop + 3, "Наберите код с вашего листка и нажмите Enter:"_cp866, 0x1F);
  drawBox(34, kTop + 4, 34 + kCodeRoom + 3, kTop + 6, 0x30, 0x3F, 0);
  centred(kTop + 11, "Сохраняются имя, дата, пол и баллы - на компьютере"_cp866, 0x1B);
  centred(kTop + 12, "консультанта; видит их только консультант, не класс."_cp866, 0x1B);
}

}  // namespace

bool inClassMode() {
  return vectorium_class_mode() != 0;
}

void askClassCode() {
  char buffer[512];
  vectorium_class_code_hint(buffer, sizeof buffer);
  std::string typed = utf8ToCp866Lossy(buffer);
  std::string refusal;
  for (;;) {
    drawCodeBox();
    if (!refusal.empty()) showRefusal(refusal);
    textattr(0x30);
    gotoxy(36, kTop + 5);
    setCursorShape(kCursorUnderlineStart, kCursorUnderlineEnd);
    std::optional<std::string> line = editLine(typed.c_str(), kCodeRoom);
    if (!line) continue;  // nothing comes before this box to go back to
    typed = *line;
    vectorium_class_try_code(cp866ToUtf8(typed).c_str(), buffer, sizeof buffer);
    if (!buffer[0]) break;
    refusal = utf8ToCp866Lossy(buffer);
  }
  textattr(0x07);
  clrscr();
}
