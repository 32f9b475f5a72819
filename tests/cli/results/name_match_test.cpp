// --grep finds a name whatever the case of its letters, Cyrillic included,
// with ё and е taken for one letter, and Latin letters for the Cyrillic ones
// they look like, as the program stores a typed name.

#include "cli/results/name_match.h"

#include <gtest/gtest.h>

#include "cli/results/text_codec.h"

namespace {

struct MatchCase {
  const char* name;
  const char* text;
  bool found;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
  *os << c.name << " / " << c.text;
}

const MatchCase kCases[] = {
    {"Иванов И.И.", "иванов", true},
    {"иванов и.и.", "ИВАНОВ", true},
    {"Семёнов", "семенов", true},  // ё in the name, е typed
    {"Семенов", "СЕМЁН", true},    // е in the name, Ё typed
    {"Рябов", "рЯБ", true},        // Р..Я lie apart from А..П in CP866
    {"Щукина", "ЩУКИН", true},
    {"Эльза", "эль", true},
    {"Smith J.", "SMITH", true},
    {"Петров", "Петрова", false},
    {"Ёлкин", "елкин", true},
    {"Иванов", "ИВАНОВА", false},
    {"Алиев", "а", true},
    {"Павлов", "р", false},  // п and р are neighbours as letters, not as bytes
    // What the program stores from "Sidorov" and from "SMITH": the look-alike
    // letters made Cyrillic.
    {"Sid\u043Er\u043Ev", "Sidorov", true},
    {"Sid\u043Er\u043Ev", "sidorov", true},
    {"S\u043Ci\u0442\u043D", "Smith", true},
    {"Smith J.", "S\u043Ci\u0442\u043D", true},
    {"Сорокин", "COPOKNH", false},  // N and И only look alike mirrored
    {"Сорокин", "COPOK", true},
};

class NameMatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(NameMatchTest, FindsTheTextInTheName) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(nameContains(*utf8ToCp866(c.name), foldName(*utf8ToCp866(c.text))), c.found);
}

INSTANTIATE_TEST_SUITE_P(Names, NameMatchTest, ::testing::ValuesIn(kCases));

}  // namespace
