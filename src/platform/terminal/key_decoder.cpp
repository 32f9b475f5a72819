#include "platform/terminal/key_decoder.h"

#include <cstdint>

#include "platform/keyboard/keys.h"
#include "platform/text/cp866.h"
#include "platform/text/utf8.h"

// Keys the program does not know (Insert, F2-F12, keypad 5, Shift+Tab, mouse
// reports, and the terminal's replies: CSI reports and OSC, DCS, APC, PM and
// SOS strings) are swallowed whole, never typed, whether they open with Esc
// and a byte or with the 8-bit C1 byte, raw or in UTF-8. Alt+key, which terminals send as
// Esc and the key, is dropped: the program has no Alt bindings and the bare
// character would surprise.

namespace {

// The most bytes of one unfinished sequence held while its end is awaited.
constexpr std::size_t kLongestHeld = 256;

constexpr char kBel = 0x07, kEsc = 0x1B, kCan = 0x18, kSub = 0x1A;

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

// s starts with a CSI of start bytes: "\e[", or its C1 byte.
Parsed parseCsi(std::string_view s, std::size_t start) {
  // An X10 mouse report: "\e[M" and three raw bytes, whatever they are.
  if (s.size() > start && s[start] == 'M')
    return s.size() < start + 4 ? incomplete() : dropped(start + 4);
  // The Linux console's function keys: "\e[[A" .. "\e[[E".
  if (s.size() > start && s[start] == '[') {
    if (s.size() < start + 2) return incomplete();
    return s[start + 1] == 'A' ? key(start + 2, keys::F1) : dropped(start + 2);
  }
  bool privateParams = s.size() > start && at(s, start) >= 0x3C && at(s, start) <= 0x3F;
  std::size_t i = start;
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
  std::string_view params = s.substr(start, i - start);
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

// True for the byte after Esc that opens a string: OSC, DCS, APC, PM, SOS.
bool opensString(char c) {
  return c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X';
}

constexpr uint8_t kC1Csi = 0x9B, kC1St = 0x9C;

// The C1 bytes that open a string: OSC, DCS, APC, PM, SOS.
bool c1OpensString(uint8_t b) {
  return b == 0x9D || b == 0x90 || b == 0x9F || b == 0x9E || b == 0x98;
}

// What s opens with: a CSI, a string, or neither; and in how many bytes.
// Esc and its byte, a raw C1 byte, or a C1 byte in UTF-8 (0xC2 and it).
enum class Opens { Neither, Csi, String };
struct Opening {
  Opens what;
  std::size_t length;
};

Opening opening(std::string_view s) {
  if (s.size() >= 2 && s[0] == kEsc) {
    if (s[1] == '[') return {Opens::Csi, 2};
    if (opensString(s[1])) return {Opens::String, 2};
    return {Opens::Neither, 0};
  }
  std::size_t length = 1;
  uint8_t b = at(s, 0);
  if (b == 0xC2 && s.size() >= 2) {
    b = at(s, 1);
    length = 2;
  }
  if (b == kC1Csi) return {Opens::Csi, length};
  if (c1OpensString(b)) return {Opens::String, length};
  return {Opens::Neither, 0};
}

// Where the string that starts at s[from] ends: the length up to and with
// its BEL or ST (Esc \, or the C1 byte raw or in UTF-8), or to CAN or SUB,
// which cancel it; up to and without an Esc that starts something else.
// UTF-8 in the string is read by whole characters, so none of its bytes is
// taken for ST. nullopt when not yet seen.
std::optional<std::size_t> stringEnd(std::string_view s, std::size_t from) {
  for (std::size_t i = from; i < s.size();) {
    char c = s[i];
    if (c == kBel || c == kCan || c == kSub || at(s, i) == kC1St) return i + 1;
    if (c == kEsc) {
      if (i + 1 == s.size()) return std::nullopt;
      return s[i + 1] == '\\' ? i + 2 : i;
    }
    if (at(s, i) < 0xC0) {
      ++i;
      continue;
    }
    Utf8Char d = decodeUtf8(s.substr(i));
    if (d.status == Utf8Status::Incomplete) return std::nullopt;
    if (d.status == Utf8Status::Ok && d.c == kC1St) return i + d.length;
    i += d.status == Utf8Status::Ok ? d.length : 1;
  }
  return std::nullopt;
}

// How many bytes at the end of a string's unfinished piece may yet begin
// its end: an Esc, or a character cut short.
std::size_t unfinishedTail(std::string_view s) {
  if (s.empty()) return 0;
  if (s.back() == kEsc) return 1;
  for (std::size_t back = 1; back <= 3 && back <= s.size(); ++back) {
    uint8_t b = at(s, s.size() - back);
    if ((b & 0xC0) == 0xC0)
      return decodeUtf8(s.substr(s.size() - back)).status == Utf8Status::Incomplete ? back : 0;
    if ((b & 0xC0) != 0x80) return 0;
  }
  return 0;
}

// s starts with Esc.
Parsed parseEscape(std::string_view s) {
  if (s.size() < 2) return incomplete();
  if (s[1] == 'O') return parseSs3(s);
  // Esc Esc: the first is a key of its own, the second may start anything.
  if (s[1] == 0x1B) return key(1, keys::Esc);
  // Alt and a key: dropped, the whole character with it.
  Parsed rest = parsePlain(s.substr(1));
  if (rest.outcome == Outcome::Incomplete) return rest;
  return dropped(1 + rest.length);
}

Parsed parse(std::string_view s) {
  Opening open = opening(s);
  if (open.what == Opens::Csi) return parseCsi(s, open.length);
  if (open.what == Opens::String) {
    std::optional<std::size_t> end = stringEnd(s, open.length);
    return end ? dropped(*end) : incomplete();
  }
  return at(s, 0) == 0x1B ? parseEscape(s) : parsePlain(s);
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
  buffer_.append(bytes);
}

// Passes over what the buffer holds of the sequence being skipped; the
// buffer keeps what comes after its end.
void KeyDecoder::skip() {
  if (buffer_.empty()) return;
  std::size_t i = 0;
  if (skipping_ == Skipping::CsiParameters) {
    while (i < buffer_.size() && at(buffer_, i) >= 0x20 && at(buffer_, i) <= 0x3F) ++i;
    if (i < buffer_.size()) {
      // A final byte ends it and goes with it; a control byte ends it and stays.
      if (at(buffer_, i) >= 0x40 && at(buffer_, i) <= 0x7E) ++i;
      skipping_ = Skipping::None;
    }
  } else {
    std::optional<std::size_t> end = stringEnd(buffer_, 0);
    if (end) {
      i = *end;
      skipping_ = Skipping::None;
    } else {
      // What may begin the string's end waits for the bytes after it.
      i = buffer_.size() - unfinishedTail(buffer_);
    }
  }
  buffer_.erase(0, i);
}

std::optional<KeyEvent> KeyDecoder::next(bool inputSilent) {
  if (skipping_ != Skipping::None) {
    // Nothing more is coming: the sequence ends here, and the next key counts.
    if (inputSilent) {
      skipping_ = Skipping::None;
      buffer_.clear();
      return std::nullopt;
    }
    skip();
    if (skipping_ != Skipping::None) return std::nullopt;
  }
  while (!buffer_.empty()) {
    Parsed p = parse(buffer_);
    if (p.outcome == Outcome::Incomplete && buffer_.size() > kLongestHeld) {
      // Too long to be a key: passed over from here on without holding it.
      Opening open = opening(buffer_);
      if (open.what == Opens::Csi) {
        skipping_ = Skipping::CsiParameters;
        buffer_.clear();
      } else if (open.what == Opens::String) {
        skipping_ = Skipping::String;
        buffer_.erase(0, open.length);
      }
      if (skipping_ != Skipping::None) {
        skip();
        if (skipping_ != Skipping::None) return std::nullopt;
        continue;
      }
    }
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
