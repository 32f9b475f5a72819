/*
 * Turns SDL's key presses and its typed text into BIOS key events by two separate paths, tables
 * for the keys and CP866 conversion for the text. A press that types a character also brings a
 * text event, so each character must be taken by one path alone or it would arrive twice. Space,
 * for instance, is in the key table and is dropped from the text.
 */
#include "platform/window/sdl_keys.h"

#include "platform/keyboard/keys.h"
#include "platform/text/cp866.h"
#include "platform/text/utf8.h"

namespace {

struct SdlKey {
  SDL_Keycode sdl;
  KeyEvent key;
};

constexpr SdlKey kSdlKeys[] = {
    {SDLK_UP, keys::Up},
    {SDLK_DOWN, keys::Down},
    {SDLK_LEFT, keys::Left},
    {SDLK_RIGHT, keys::Right},
    {SDLK_PAGEUP, keys::PgUp},
    {SDLK_PAGEDOWN, keys::PgDn},
    {SDLK_HOME, keys::Home},
    {SDLK_END, keys::End},
    {SDLK_DELETE, keys::Del},
    {SDLK_RETURN, keys::Enter},
    {SDLK_KP_ENTER, keys::Enter},
    {SDLK_ESCAPE, keys::Esc},
    {SDLK_BACKSPACE, keys::Backspace},
    {SDLK_TAB, keys::Tab},
    {SDLK_SPACE, keys::Space},
    {SDLK_F1, keys::function(1)},
    {SDLK_F2, keys::function(2)},
    {SDLK_F3, keys::function(3)},
    {SDLK_F4, keys::function(4)},
    {SDLK_F5, keys::function(5)},
    {SDLK_F6, keys::function(6)},
    {SDLK_F7, keys::function(7)},
    {SDLK_F8, keys::function(8)},
    {SDLK_F9, keys::function(9)},
    {SDLK_F10, keys::function(10)},
};

// The keypad with Num Lock off moves, as the PC's did; with it on, its
// digits come as text.
constexpr SdlKey kKeypadKeys[] = {
    {SDLK_KP_8, keys::Up},    {SDLK_KP_2, keys::Down}, {SDLK_KP_4, keys::Left},
    {SDLK_KP_6, keys::Right}, {SDLK_KP_9, keys::PgUp}, {SDLK_KP_3, keys::PgDn},
    {SDLK_KP_7, keys::Home},  {SDLK_KP_1, keys::End},  {SDLK_KP_PERIOD, keys::Del},
};

template <std::size_t N>
std::optional<KeyEvent> find(const SdlKey (&table)[N], SDL_Keycode key) {
  for (const SdlKey& k : table)
    if (k.sdl == key) return k.key;
  return std::nullopt;
}

}  // namespace

std::optional<KeyEvent> keyForSdlKey(const SDL_Keysym& key) {
  // This table is searched whatever the Num Lock state, so the keypad's Enter works in both.
  if (auto k = find(kSdlKeys, key.sym)) return k;
  if (!(key.mod & KMOD_NUM)) return find(kKeypadKeys, key.sym);
  return std::nullopt;
}

std::vector<KeyEvent> keysForText(std::string_view utf8) {
  std::vector<KeyEvent> out;
  for (std::size_t i = 0; i < utf8.size();) {
    Utf8Char d = decodeUtf8(utf8.substr(i));
    // A sequence cut off at the end of the text stops the loop, keeping the keys found so far.
    // Malformed input elsewhere is skipped by its length, which must be above zero for the loop to
    // advance.
    if (d.status == Utf8Status::Incomplete) break;
    i += d.length;
    if (d.status != Utf8Status::Ok || d.c <= U' ' || d.c == 0x7F) continue;
    int code = unicodeToCp866(d.c);
    // A negative code means CP866 has no such character.
    if (code >= 0) out.push_back(keys::character(static_cast<uint8_t>(code)));
  }
  return out;
}

// Must be asked before keyForSdlKey, which ignores Alt and would report Alt+Enter as a plain
// Enter.
bool isFullScreenToggle(const SDL_Keysym& key) {
  bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
  return key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT));
}
