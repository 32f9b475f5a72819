// Russian typography of the report's text: dashes, quotes and non-breaking
// spaces, and the places a word may be divided, from the system's patterns.

#include "platform/page_printer/typography.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using std::string;

const string kNoBreak = "\u00A0", kSoftHyphen = "\u00AD";

TEST(Typography, SetsDashesQuotesAndNonBreakingSpaces) {
  struct Case {
    string text, set;
  };
  const Case cases[] = {
      {"ЧЕЛОВЕК - ТЕХНИКА", "ЧЕЛОВЕК" + kNoBreak + "— ТЕХНИКА"},
      {"для других - по русскому", "для других" + kNoBreak + "— по русскому"},
      {"лаборант-биолог, 1-2 дня", "лаборант-биолог, 1-2 дня"},  // a hyphen in a word stays
      {"(шкала \"Техника\")", "(шкала «Техника»)"},
      {"\"Раз\" и \"два\"", "«Раз» и" + kNoBreak + "«два»"},
      {"Человек (5 из 8)", "Человек (5" + kNoBreak + "из" + kNoBreak + "8)"},
      {"школа № 12", "школа №" + kNoBreak + "12"},
      {"работа в поле и в лесу",
       "работа в" + kNoBreak + "поле и" + kNoBreak + "в" + kNoBreak + "лесу"},
      {"из них", "из них"},
      {"(в поле) «в лесу»", "(в" + kNoBreak + "поле) «в" + kNoBreak + "лесу»"},
  };
  for (const Case& c : cases) EXPECT_EQ(typographic(c.text), c.set) << c.text;
}

TEST(Typography, DividesLongRussianWordsWhereThePatternsAllow) {
  if (!std::filesystem::exists("/usr/share/hyphen/hyph_ru_RU.dic"))
    GTEST_SKIP() << "hyphen-ru is not installed (make deps)";
  const string divided = hyphenated("профессиональная направленность");
  EXPECT_NE(divided.find(kSoftHyphen), string::npos) << divided;
  string whole = divided;
  for (size_t at; (at = whole.find(kSoftHyphen)) != string::npos;) whole.erase(at, 2);
  EXPECT_EQ(whole, "профессиональная направленность");
  // Never a part of one letter at either end of a word.
  EXPECT_FALSE(divided.starts_with("п" + kSoftHyphen)) << divided;
  EXPECT_EQ(divided.find("я" + kSoftHyphen), string::npos) << divided;
  EXPECT_EQ(hyphenated("Дом и кот, Vectorium 2026"), "Дом и кот, Vectorium 2026");
  EXPECT_EQ(hyphenated("поле река окно"), "поле река окно") << "words under five letters whole";
  EXPECT_NE(hyphenated("ПРОФЕССИЯ").find(kSoftHyphen), string::npos) << "capitals too";
}

// Two letters at least at either end of every part, and ё read as a letter
// of the word: words the patterns would divide after
// one letter, and a word with ё.
TEST(Typography, EveryPartOfADividedWordHasTwoLettersAtLeast) {
  if (!std::filesystem::exists("/usr/share/hyphen/hyph_ru_RU.dic"))
    GTEST_SKIP() << "hyphen-ru is not installed (make deps)";
  const struct {
    const char* word;
    const char* divided;
  } cases[] = {
      {"авиация", "авиация"},
      {"оазис", "оа\u00ADзис"},
      {"твёрдость", "твёр\u00ADдость"},
  };
  for (const auto& c : cases) EXPECT_EQ(hyphenated(c.word), c.divided) << c.word;
}

}  // namespace
