#pragma once
// Code page 866: every text of the program is CP866 bytes, one byte a
// character. Literals are written in UTF-8 and converted at compile time with
// "..."_cp866; a character that has no CP866 code fails the build.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text/utf8.h"

// Display form of each code: one printable, single-width character. 0x00 is a
// blank, 0x01-0x1F and 0x7F are the PC's glyphs, so no byte of a cell can ever
// reach a terminal as a control code.
inline constexpr char32_t kCp866ToUnicode[256] = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ',      U'!',      U'"',      U'#',      U'$',      U'%',      U'&',      U'\'',
    U'(',      U')',      U'*',      U'+',      U',',      U'-',      U'.',      U'/',
    U'0',      U'1',      U'2',      U'3',      U'4',      U'5',      U'6',      U'7',
    U'8',      U'9',      U':',      U';',      U'<',      U'=',      U'>',      U'?',
    U'@',      U'A',      U'B',      U'C',      U'D',      U'E',      U'F',      U'G',
    U'H',      U'I',      U'J',      U'K',      U'L',      U'M',      U'N',      U'O',
    U'P',      U'Q',      U'R',      U'S',      U'T',      U'U',      U'V',      U'W',
    U'X',      U'Y',      U'Z',      U'[',      U'\\',     U']',      U'^',      U'_',
    U'`',      U'a',      U'b',      U'c',      U'd',      U'e',      U'f',      U'g',
    U'h',      U'i',      U'j',      U'k',      U'l',      U'm',      U'n',      U'o',
    U'p',      U'q',      U'r',      U's',      U't',      U'u',      U'v',      U'w',
    U'x',      U'y',      U'z',      U'{',      U'|',      U'}',      U'~',      U'\u2302',
    U'А',      U'Б',      U'В',      U'Г',      U'Д',      U'Е',      U'Ж',      U'З',
    U'И',      U'Й',      U'К',      U'Л',      U'М',      U'Н',      U'О',      U'П',
    U'Р',      U'С',      U'Т',      U'У',      U'Ф',      U'Х',      U'Ц',      U'Ч',
    U'Ш',      U'Щ',      U'Ъ',      U'Ы',      U'Ь',      U'Э',      U'Ю',      U'Я',
    U'а',      U'б',      U'в',      U'г',      U'д',      U'е',      U'ж',      U'з',
    U'и',      U'й',      U'к',      U'л',      U'м',      U'н',      U'о',      U'п',
    U'░',      U'▒',      U'▓',      U'│',      U'┤',      U'╡',      U'╢',      U'╖',
    U'╕',      U'╣',      U'║',      U'╗',      U'╝',      U'╜',      U'╛',      U'┐',
    U'└',      U'┴',      U'┬',      U'├',      U'─',      U'┼',      U'╞',      U'╟',
    U'╚',      U'╔',      U'╩',      U'╦',      U'╠',      U'═',      U'╬',      U'╧',
    U'╨',      U'╤',      U'╥',      U'╙',      U'╘',      U'╒',      U'╓',      U'╫',
    U'╪',      U'┘',      U'┌',      U'█',      U'▄',      U'▌',      U'▐',      U'▀',
    U'р',      U'с',      U'т',      U'у',      U'ф',      U'х',      U'ц',      U'ч',
    U'ш',      U'щ',      U'ъ',      U'ы',      U'ь',      U'э',      U'ю',      U'я',
    U'Ё',      U'ё',      U'Є',      U'є',      U'Ї',      U'ї',      U'Ў',      U'ў',
    U'°',      U'∙',      U'·',      U'√',      U'№',      U'¤',      U'■',      U'\u00A0',
};

// The CP866 code of a Unicode character, or -1 when it has none. NUL is never
// produced from input: the blank 0x00 displays as a space, and a space is 0x20.
constexpr int unicodeToCp866(char32_t u) {
  if (u < 0x80) return u == 0 ? -1 : static_cast<int>(u);
  for (int code = 0x01; code < 256; ++code)
    if (kCp866ToUnicode[code] == u && (code < 0x20 || code >= 0x7F)) return code;
  return -1;
}

namespace cp866_detail {

template <std::size_t N>
struct Utf8Text {
  char bytes[N]{};
  consteval Utf8Text(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
};

// Decodes one UTF-8 sequence at i, advancing i.
constexpr char32_t decodeUtf8(const char* s, std::size_t& i) {
  Utf8Char d = ::decodeUtf8(std::string_view(s + i));
  if (d.status != Utf8Status::Ok) throw "malformed UTF-8 in a _cp866 literal";
  i += d.length;
  return d.c;
}

template <std::size_t N>
constexpr std::size_t countChars(const Utf8Text<N>& t) {
  std::size_t n = 0;
  for (std::size_t i = 0; i + 1 < N;) {
    decodeUtf8(t.bytes, i);
    ++n;
  }
  return n;
}

template <Utf8Text T>
struct Converted {
  static constexpr std::array<char, countChars(T) + 1> value = []() consteval {
    std::array<char, countChars(T) + 1> out{};
    std::size_t n = 0;
    for (std::size_t i = 0; i + 1 < sizeof(T.bytes);) {
      char32_t u = decodeUtf8(T.bytes, i);
      int code = u < 0x80 ? static_cast<int>(u) : unicodeToCp866(u);
      if (code < 0) throw "a character of this literal has no CP866 code";
      out[n++] = static_cast<char>(code);
    }
    return out;
  }
  ();
};

}  // namespace cp866_detail

// "Выход"_cp866 is a NUL-terminated CP866 string with static storage.
template <cp866_detail::Utf8Text T>
constexpr const char* operator""_cp866() {
  return cp866_detail::Converted<T>::value.data();
}

// CP866 text in UTF-8, each code as its display character: control codes
// come out as the PC's glyphs, so no byte can reach a terminal or a table as
// a control code.
inline std::string cp866ToUtf8(std::string_view cp866) {
  std::string out;
  out.reserve(cp866.size() * 2);
  for (char c : cp866) appendUtf8(out, kCp866ToUnicode[static_cast<uint8_t>(c)]);
  return out;
}

// Text made at run time (a file name, a system's message) in CP866; a
// character without a code, or a control code, becomes '?'.
inline std::string utf8ToCp866Lossy(std::string_view utf8) {
  std::string out;
  for (char32_t u : utf8ToU32(utf8)) {
    int code = u >= 0x20 && u < 0x7F ? static_cast<int>(u) : u < 0x80 ? -1 : unicodeToCp866(u);
    out += code > 0 ? static_cast<char>(code) : '?';
  }
  return out;
}
