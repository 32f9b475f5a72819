// The personal data of Тестирование → Бланк on a UTF-8 terminal: today's
// date offered, Cyrillic typed into the name as the same letters, characters
// with no CP866 code dropped without harm.

#include <string>
#include <vector>

#include "survey_screens.h"
#include "survey_test.h"

namespace {

struct NameCase {
  const char* name;
  const char* typed;  // sent as text, UTF-8
  const char* shown;  // what the field must show
};

const NameCase kNameCases[] = {
    {"LowerCaseCyrillic", "иванов иван", "иванов иван"},
    // Ё and ё lie outside the runs of the other letters in CP866.
    {"CapitalsAndYo", "Пётр Ёжиков", "Пётр Ёжиков"},
    // A two-, a three- and a four-byte character with no code, among letters.
    {"NoCp866CodeIsDropped", "ив€ан😀ов ǅиван", "иванов иван"},
};

void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.name;
}

class PersonalData : public SurveyTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(PersonalData, TodayThenTheNameAsTypedThenTheSexBar) {
  std::string date;
  ASSERT_TRUE(openPersonalData(date));
  ASSERT_TRUE(acceptDate(date));
  ASSERT_TRUE(enterName(date, GetParam().typed, GetParam().shown));
  ASSERT_TRUE(chooseSex(1));
}

INSTANTIATE_TEST_SUITE_P(Names, PersonalData, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What a terminal sends unasked, arriving in the name field between two
// typed letters: none of it reaches the name, and the letter after it is
// taken at once.
struct UnaskedCase {
  const char* name;
  std::string bytes;
};

const UnaskedCase kUnaskedCases[] = {
    {"OscColourReply", "\x1b]11;rgb:0000/0000/aaaa\x1b\\"},
    {"DcsReply", "\x1bP1$r0;1m\x1b\\"},
    {"X10MouseReport", "\x1b[M !!"},
    {"UnterminatedCsiOfAMegabyte", "\x1b[" + std::string(1 << 20, '1')},
    // The 8-bit forms: the C1 byte raw, or in UTF-8 (0xC2 and the byte).
    {"CsiReplyRaw", "\x9b?62;22c"},
    {"CsiReplyInUtf8", "\xc2\x9b?62;22c"},
    {"OscRawEndedByStRaw",
     "\x9d"
     "11;rgb:0000/0000/aaaa\x9c"},
    {"OscInUtf8EndedByStInUtf8",
     "\xc2\x9d"
     "11;rgb:0000/0000/aaaa\xc2\x9c"},
    {"DcsRawEndedByBel",
     "\x90"
     "1$r0;1m\x07"},
    {"DcsInUtf8",
     "\xc2\x90"
     "1$r0;1m\xc2\x9c"},
    {"ApcRaw",
     "\x9f"
     "Gi=1;OK\x9c"},
    {"ApcInUtf8",
     "\xc2\x9f"
     "Gi=1;OK\x07"},
    {"PmRaw",
     "\x9e"
     "private\x9c"},
    {"PmInUtf8",
     "\xc2\x9e"
     "private\xc2\x9c"},
    {"SosRaw",
     "\x98"
     "string\x9c"},
    {"SosInUtf8",
     "\xc2\x98"
     "string\x07"},
};

void PrintTo(const UnaskedCase& c, std::ostream* os) {
  *os << c.name;
}

class UnaskedInput : public SurveyTest, public ::testing::WithParamInterface<UnaskedCase> {};

TEST_P(UnaskedInput, NeverReachesTheName) {
  std::string date;
  ASSERT_TRUE(openPersonalData(date));
  ASSERT_TRUE(acceptDate(date));
  tmux->sendText("ан");
  ASSERT_TRUE(waitForScreen(nameField(date, "ан")));
  tmux->pasteBytes(GetParam().bytes);
  tmux->sendText("на");
  ASSERT_TRUE(waitForScreen(nameField(date, "анна")));
}

INSTANTIATE_TEST_SUITE_P(Strings, UnaskedInput, ::testing::ValuesIn(kUnaskedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
