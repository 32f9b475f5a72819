// The window host's keys without a display: SDL events pushed into its queue
// under SDL's dummy video driver, the BIOS events the program gets.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "dummy_window_test.h"
#include "platform/keyboard/keys.h"
#include "platform/virtual_pc.h"
#include "platform/window/window_host.h"

// Outside the unnamed namespace, beside KeyEvent, because googletest finds PrintTo by
// argument-dependent lookup. The casts make the fields print as numbers.
void PrintTo(const KeyEvent& k, std::ostream* os) {
  *os << "{scan " << int(k.scan) << ", char " << int(k.ch) << "}";
}

namespace {

// The helpers that make events just fill SDL's own queue, so they are static; it is the host,
// opened in SetUp, that turns the events into keys when asked.
class WindowKeys : public DummyWindowTest {
 protected:
  static void press(SDL_Keycode key, uint16_t mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    // The scancode is left at 0, so the host has the key symbol and the modifiers to go by.
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  static void type(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event starts zeroed and the copy stops one byte short, so the text stays terminated; the
    // longest here is 12 bytes.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
  }
  static void close() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  }
  std::vector<KeyEvent> keysWaiting() {
    std::vector<KeyEvent> out;
    while (auto k = host->pollKey()) out.push_back(*k);
    return out;
  }
};

struct KeyCase {
  const char* name;
  SDL_Keycode key;
  uint16_t mod;
  std::vector<KeyEvent> events;  // empty: the program gets nothing
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

// F2, F5 and F10 are scan code 58 + n with character 0, so F5 is 63. Return is listed twice: plain
// it is a key, with Alt the program gets nothing.
const KeyCase kKeyCases[] = {
    {"Up", SDLK_UP, 0, {keys::Up}},
    {"Down", SDLK_DOWN, 0, {keys::Down}},
    {"Left", SDLK_LEFT, 0, {keys::Left}},
    {"Right", SDLK_RIGHT, 0, {keys::Right}},
    {"PgUp", SDLK_PAGEUP, 0, {keys::PgUp}},
    {"PgDn", SDLK_PAGEDOWN, 0, {keys::PgDn}},
    {"Home", SDLK_HOME, 0, {keys::Home}},
    {"End", SDLK_END, 0, {keys::End}},
    {"Del", SDLK_DELETE, 0, {keys::Del}},
    {"Enter", SDLK_RETURN, 0, {keys::Enter}},
    {"KeypadEnter", SDLK_KP_ENTER, 0, {keys::Enter}},
    {"Esc", SDLK_ESCAPE, 0, {keys::Esc}},
    {"Backspace", SDLK_BACKSPACE, 0, {keys::Backspace}},
    {"Tab", SDLK_TAB, 0, {keys::Tab}},
    {"Space", SDLK_SPACE, 0, {keys::Space}},
    {"F1", SDLK_F1, 0, {keys::F1}},
    {"F2", SDLK_F2, 0, {KeyEvent{60, 0}}},
    {"F5", SDLK_F5, 0, {KeyEvent{63, 0}}},
    {"F10", SDLK_F10, 0, {KeyEvent{68, 0}}},
    {"ShiftedArrow", SDLK_UP, KMOD_LSHIFT, {keys::Up}},
    // The keypad moves with Num Lock off; with it on, its digits are text.
    {"KeypadUp", SDLK_KP_8, 0, {keys::Up}},
    {"KeypadPgDn", SDLK_KP_3, 0, {keys::PgDn}},
    {"KeypadDel", SDLK_KP_PERIOD, 0, {keys::Del}},
    {"KeypadDigit", SDLK_KP_8, KMOD_NUM, {}},
    {"KeypadEnterWithNumLock", SDLK_KP_ENTER, KMOD_NUM, {keys::Enter}},
    // Letters and digits come as text, not as keys.
    {"LetterKey", SDLK_a, 0, {}},
    {"Insert", SDLK_INSERT, 0, {}},
    {"F12", SDLK_F12, 0, {}},
    // Full screen, for the window itself.
    {"F11", SDLK_F11, 0, {}},
    {"AltEnter", SDLK_RETURN, KMOD_LALT, {}},
};

// WithParamInterface, not TestWithParam: the fixture already has ::testing::Test as a base and
// must not get a second one.
class WindowKeyTable : public WindowKeys, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(WindowKeyTable, GivesTheBiosEvent) {
  // No text event is pushed along with the key. That is why a letter, or a keypad digit with Num
  // Lock on, is expected to give nothing here.
  press(GetParam().key, GetParam().mod);
  EXPECT_EQ(keysWaiting(), GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(Keys, WindowKeyTable, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
  const char* name;
  const char* text;
  std::vector<uint8_t> codes;
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

const TextCase kTextCases[] = {
    {"Latin", "Ab1", {'A', 'b', '1'}},
    {"Cyrillic", "Иванов", {0x88, 0xA2, 0xA0, 0xAD, 0xAE, 0xA2}},
    {"YoAndNumero", "ёЁ№", {0xF1, 0xF0, 0xFC}},
    // No CP866 code: dropped, the letters around it kept.
    {"EuroSignDropped", "а€б", {0xA0, 0xA1}},
    {"AccentDropped", "é", {}},
    // A space comes as the Space key, never twice.
    {"SpaceLeftToTheKey", "а б", {0xA0, 0xA1}},
};

class WindowTextInput : public WindowKeys, public ::testing::WithParamInterface<TextCase> {};

TEST_P(WindowTextInput, TypesTheCp866Characters) {
  // The whole string goes in as one event, so a single event can give several keys, in the order
  // of its characters.
  type(GetParam().text);
  std::vector<KeyEvent> want;
  for (uint8_t c : GetParam().codes) want.push_back(keys::character(c));
  EXPECT_EQ(keysWaiting(), want);
}

INSTANTIATE_TEST_SUITE_P(Text, WindowTextInput, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The arrow between the two closes shows that they are neither merged nor moved ahead of other
// keys.
TEST_F(WindowKeys, EachCloseIsOneEsc) {
  close();
  press(SDLK_RIGHT);
  close();
  EXPECT_EQ(keysWaiting(), (std::vector<KeyEvent>{keys::Esc, keys::Right, keys::Esc}));
}

// Both are queued before the first wait, which must take the arrow and leave the letter for the
// second.
TEST_F(WindowKeys, AKeyTypedBeforeAWaitIsKeptForIt) {
  press(SDLK_DOWN);
  type("я");
  EXPECT_EQ(host->waitKey(), keys::Down);
  EXPECT_EQ(host->waitKey(), keys::character(0xEF));
}

}  // namespace
