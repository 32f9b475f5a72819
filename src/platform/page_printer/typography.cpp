#include "platform/page_printer/typography.h"

#include <hyphen.h>

#include <memory>
#include <string_view>

#include "platform/text/utf8.h"

namespace {

constexpr char32_t kNoBreakSpace = 0x00A0;
constexpr char32_t kSoftHyphen = 0x00AD;
constexpr char32_t kDash = 0x2014;
constexpr const char* kPatterns = "/usr/share/hyphen/hyph_ru_RU.dic";
// Letters kept together at a word's ends, as Russian books divide words.
constexpr int kShortestPart = 2;
constexpr size_t kShortestWord = 5;

bool isCyrillic(char32_t c) {
  return (c >= 0x0410 && c <= 0x044F) || c == 0x0401 || c == 0x0451;
}
bool isLetter(char32_t c) {
  return isCyrillic(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char32_t c) {
  return c >= '0' && c <= '9';
}
bool isWordChar(char32_t c) {
  return isLetter(c) || isDigit(c);
}

std::string utf8Of(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) appendUtf8(out, c);
  return out;
}

// Whether the letters before i (back to a space or the start) are one word
// of one letter, as "в", "и", "с".
bool oneLetterWordBefore(const std::u32string& t, size_t i) {
  return i >= 1 && isLetter(t[i - 1]) &&
         (i == 1 || t[i - 2] == ' ' || t[i - 2] == '(' || t[i - 2] == kNoBreakSpace ||
          t[i - 2] == 0xAB);
}

// Whether t from i holds a number: "8" of "(5 из 8)".
bool numberAt(const std::u32string& t, size_t i) {
  return i < t.size() && isDigit(t[i]);
}

// The patterns, read once; none where the package is not installed.
HyphenDict* patterns() {
  static const std::unique_ptr<HyphenDict, void (*)(HyphenDict*)> dict(hnj_hyphen_load(kPatterns),
                                                                       hnj_hyphen_free);
  return dict.get();
}

// A letter in the patterns' coding (KOI8-R, small letters); 0 for another.
char koi8Small(char32_t c) {
  // KOI8-R's small letters from 0xC0, in its order.
  static constexpr std::u32string_view kOrder = U"юабцдефгхийклмнопярстужвьызшэщчъ";
  if (c >= 0x0410 && c <= 0x042F) c += 0x20;
  if (c == 0x0401 || c == 0x0451) return static_cast<char>(0xA3);
  size_t at = kOrder.find(c);
  return at == std::u32string_view::npos ? 0 : static_cast<char>(0xC0 + at);
}

// word (Cyrillic letters only) with its soft hyphens.
void appendHyphenated(std::u32string& out, std::u32string_view word, HyphenDict* dict) {
  std::string koi;
  for (char32_t c : word) koi += koi8Small(c);
  std::string marks(koi.size() + 5, '\0');
  char** rep = nullptr;
  int* pos = nullptr;
  int* cut = nullptr;
  const bool divided =
      hnj_hyphen_hyphenate3(dict, koi.data(), static_cast<int>(koi.size()), marks.data(), nullptr,
                            &rep, &pos, &cut, kShortestPart, kShortestPart, 1, 1) == 0;
  if (rep) {
    for (size_t i = 0; i < koi.size(); ++i) free(rep[i]);
    free(rep);
  }
  free(pos);
  free(cut);
  for (size_t i = 0; i < word.size(); ++i) {
    out += word[i];
    if (divided && (marks[i] & 1) && i + 1 < word.size()) out += kSoftHyphen;
  }
}

}  // namespace

std::string typographic(const std::string& text) {
  const std::u32string t = utf8ToU32(text);
  std::u32string out;
  bool quoteOpen = false;
  for (size_t i = 0; i < t.size(); ++i) {
    const char32_t c = t[i];
    // A hyphen with a space either side, between two words.
    const bool spacedHyphen = c == '-' && i >= 2 && t[i - 1] == ' ' && i + 2 < t.size() &&
                              t[i + 1] == ' ' && t[i - 2] != ' ' && t[i + 2] != ' ';
    if (spacedHyphen) {
      out.back() = kNoBreakSpace;  // the dash stays at the end of its line
      out += kDash;
    } else if (c == '"') {
      const bool opens = !quoteOpen && (i + 1 < t.size() && t[i + 1] != ' ');
      out += opens ? char32_t{0xAB} : char32_t{0xBB};
      quoteOpen = opens;
    } else if (c == ' ' && (oneLetterWordBefore(t, i) || (i >= 1 && t[i - 1] == 0x2116) ||
                            (i >= 1 && isDigit(t[i - 1]) && t.compare(i, 4, U" из ") == 0) ||
                            (i >= 3 && t.compare(i - 3, 3, U" из") == 0 && numberAt(t, i + 1)))) {
      out += kNoBreakSpace;
    } else {
      out += c;
    }
  }
  return utf8Of(out);
}

std::string hyphenated(const std::string& text) {
  HyphenDict* dict = patterns();
  if (!dict) return text;
  const std::u32string t = utf8ToU32(text);
  std::u32string out;
  for (size_t i = 0; i < t.size();) {
    size_t end = i;
    while (end < t.size() && isWordChar(t[end])) ++end;
    if (end == i) {
      out += t[i++];
      continue;
    }
    std::u32string_view word(t.data() + i, end - i);
    bool russian = word.size() >= kShortestWord;
    for (char32_t c : word) russian = russian && isCyrillic(c);
    if (russian)
      appendHyphenated(out, word, dict);
    else
      out += word;
    i = end;
  }
  return utf8Of(out);
}
