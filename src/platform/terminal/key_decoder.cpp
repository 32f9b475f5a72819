#include "platform/terminal/key_decoder.h"

#include <cstdint>

#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/utf8.h"

// Keys the program does not know (Insert, F2-F12, keypad 5, Shift+Tab, mouse
// and report sequences) are swallowed whole. Alt+key, which terminals send as
// Esc and the key, is dropped: the program has no Alt bindings and the bare
// character would surprise.

namespace {

// A sequence whose end is not known yet, a key, or bytes that make no key.
enum class Outcome { Incomplete, Key, Dropped };

struct Parsed {
  Outcome outcome;
  std::size_t length;  // bytes consumed
  KeyEvent key{};
};

constexpr Parsed incomplete() {
  return {Outcome::Incomplete, 0};
}
constexpr Parsed dropped(std::size_t n) {
  return {Outcome::Dropped, n};
}
constexpr Parsed key(std::size_t n, KeyEvent k) {
  return {Outcome::Key, n, k};
}

// Final bytes of CSI and SS3 sequences, whatever modifiers they carry.
struct FinalKey {
  char final;
  KeyEvent key;
};

// The final byte of "\e[X" and "\eOX" (SS3 also has "\eOM", keypad Enter).
constexpr FinalKey kArrowFinals[] = {
    {'A', keys::Up},
    {'B', keys::Down},
    {'C', keys::Right},
    {'D', keys::Left},
    {'H', keys::Home},
    {'F', keys::End},
    {'P', keys::F1},
    // rxvt's shifted (CSI) and controlled (SS3) arrows
    {'a', keys::Up},
    {'b', keys::Down},
    {'c', keys::Right},
    {'d', keys::Left},
};

// "\e[N~" and rxvt's shifted/controlled "\e[N$", "\e[N^".
struct NumberKey {
  int number;
  KeyEvent key;
};

constexpr NumberKey kTildeKeys[] = {
    {1, keys::Home}, {3, keys::Del},  {4, keys::End}, {5, keys::PgUp},
    {6, keys::PgDn}, {7, keys::Home}, {8, keys::End}, {11, keys::F1},
};

template <std::size_t N>
std::optional<KeyEvent> lookupFinal(const FinalKey (&table)[N], char final) {
  for (const FinalKey& f : table)
    if (f.final == final) return f.key;
  return std::nullopt;
}

uint8_t at(std::string_view s, std::size_t i) {
  return static_cast<uint8_t>(s[i]);
}

// s starts with "\e[".
Parsed parseCsi(std::string_view s) {
  // The Linux console's function keys: "\e[[A" .. "\e[[E".
  if (s.size() >= 3 && s[2] == '[') {
    if (s.size() < 4) return incomplete();
    return s[3] == 'A' ? key(4, keys::F1) : dropped(4);
  }
  bool privateParams = s.size() > 2 && at(s, 2) >= 0x3C && at(s, 2) <= 0x3F;
  std::size_t i = 2;
  for (; i < s.size(); ++i) {
    uint8_t b = at(s, i);
    if (b >= 0x40 && b <= 0x7E) break;
    // rxvt ends its shifted keys with '$', which is otherwise an intermediate.
    if (b == '$' && !privateParams) break;
    // A control byte: not a sequence after all.
    if (b < 0x20 || b > 0x3F) return dropped(i);
  }
  if (i == s.size()) return incomplete();
  std::size_t length = i + 1;
  std::string_view params = s.substr(2, i - 2);
  // Replies and mouse reports ("\e[?..", "\e[<..") are no keys.
  if (privateParams) return dropped(length);
  char final = s[i];
  if (final == '~' || final == '$' || final == '^') {
    // The key's number comes first; a modifier may follow after ';'.
    int number = 0;
    for (char c : params.substr(0, params.find(';'))) {
      if (c < '0' || c > '9') return dropped(length);
      number = number * 10 + (c - '0');
    }
    for (const NumberKey& k : kTildeKeys)
      if (k.number == number) return key(length, k.key);
    return dropped(length);
  }
  if (auto k = lookupFinal(kArrowFinals, final)) return key(length, *k);
  return dropped(length);
}

// s starts with "\eO": one final byte, perhaps after modifier digits.
Parsed parseSs3(std::string_view s) {
  std::size_t i = 2;
  while (i < s.size() && at(s, i) >= 0x30 && at(s, i) <= 0x3F) ++i;
  if (i == s.size()) return incomplete();
  uint8_t b = at(s, i);
  if (b < 0x40 || b > 0x7E) return dropped(i);
  if (s[i] == 'M') return key(i + 1, keys::Enter);
  if (auto k = lookupFinal(kArrowFinals, s[i])) return key(i + 1, *k);
  return dropped(i + 1);
}

// s starts with a byte of 0x80 or more.
Parsed parseUtf8(std::string_view s) {
  Utf8Char d = decodeUtf8(s);
  if (d.status == Utf8Status::Incomplete) return incomplete();
  if (d.status == Utf8Status::Invalid) return dropped(d.length);
  int code = unicodeToCp866(d.c);
  if (code < 0) return dropped(d.length);
  return key(d.length, keys::character(static_cast<uint8_t>(code)));
}

Parsed parsePlain(std::string_view s) {
  uint8_t b = at(s, 0);
  switch (b) {
    case 0x7F:
    case 0x08:
      return key(1, keys::Backspace);
    case 0x0D:
    case 0x0A:
      return key(1, keys::Enter);
    case 0x00:
      return dropped(1);
  }
  if (b < 0x80) return key(1, keys::character(b));
  return parseUtf8(s);
}

// s starts with Esc.
Parsed parseEscape(std::string_view s) {
  if (s.size() < 2) return incomplete();
  if (s[1] == '[') return parseCsi(s);
  if (s[1] == 'O') return parseSs3(s);
  // Esc Esc: the first is a key of its own, the second may start anything.
  if (s[1] == 0x1B) return key(1, keys::Esc);
  // Alt and a key: dropped, the whole character with it.
  Parsed rest = parsePlain(s.substr(1));
  if (rest.outcome == Outcome::Incomplete) return rest;
  return dropped(1 + rest.length);
}

Parsed parse(std::string_view s) {
  return at(s, 0) == 0x1B ? parseEscape(s) : parsePlain(s);
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
  buffer_.append(bytes);
}

std::optional<KeyEvent> KeyDecoder::next(bool inputSilent) {
  while (!buffer_.empty()) {
    Parsed p = parse(buffer_);
    if (p.outcome == Outcome::Incomplete) {
      if (!inputSilent) return std::nullopt;
      // Nothing more is coming: the sequence stays unfinished.
      bool loneEsc = buffer_.size() == 1 && buffer_[0] == 0x1B;
      buffer_.clear();
      if (loneEsc) return keys::Esc;
      return std::nullopt;
    }
    buffer_.erase(0, p.length);
    if (p.outcome == Outcome::Key) return p.key;
  }
  return std::nullopt;
}
