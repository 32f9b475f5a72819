/*
 * Drives the personal data entry with scripted keys through its three questions: date, name and
 * sex. A test queues keys on host, then either lets runToWait carry enterPersonalData() to the
 * point where it waits for a further key, so the screen can be read there, or calls it directly
 * with enough keys for it to return. The results are read from the global CurrentTest, which keeps
 * its contents across restart(), so tests that depend on its earlier state set or reset it
 * themselves. normalizeName() and formatDatePart() are also tested directly, without the fixture.
 */
#include "survey/personal_data.h"

#include "model/person_name.h"
#include "model/test_record.h"
#include "platform/keyboard/keys.h"
#include "platform/screen/console.h"
#include "platform/screen/screen.h"
#include "platform/text/cp866.h"
#include "platform/text/utf8.h"
#include "platform/time/clock.h"
#include "support/key_names.h"
#include "support/pc_test.h"

namespace {

using namespace keys;

class PersonalDataTest : public PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    // Date takes year, day, month: this is 5 June 1995, offered as "05.06.95". Day and month
    // differ, so a swap of the two would show.
    setFixedDate(Date{1995, 5, 6});
  }
  // Keys that replace the offered date with `date` and accept it.
  void typeDate(const std::string& date) {
    // The offered dd.mm.yy has eight characters; any left standing would come before the typed
    // ones.
    for (int i = 0; i < 8; ++i) host.press(Backspace);
    host.type(date).press(Enter);
  }
  // Each byte becomes a key, so a Cyrillic name has to be given in CP866, not UTF-8.
  void typeName(const std::string& name) { host.type(name).press(Enter); }
};

TEST_F(PersonalDataTest, DateQuestionScreen) {
  runToWait([] { enterPersonalData(); });
  // text() takes the row, then the first and last column, while attr() takes the column before the
  // row.
  EXPECT_EQ(text(23, 8, 23), "ESC - для выхода");
  EXPECT_EQ(attr(8, 23), 0x1E);
  EXPECT_EQ(text(4, 20, 59), "Введите текущую дату и нажмите < Enter >");
  EXPECT_EQ(attr(20, 4), 0x1B);
  EXPECT_EQ(text(6, 33, 46), "┌────────────┐");
  EXPECT_EQ(attr(33, 6), 0x71);
  EXPECT_TRUE(allAttr(34, 7, 45, 7, 0x70));
  EXPECT_TRUE(allAttr(47, 7, 48, 9, 0x07));  // shadow
  EXPECT_EQ(text(7, 36, 43), "05.06.95");
  // The cursor stands just behind the date, whose last character is in column 43.
  EXPECT_EQ(wherex(), 44);
  EXPECT_EQ(wherey(), 7);
  EXPECT_TRUE(textScreen().cursorVisible());
}

TEST_F(PersonalDataTest, TodayIsOfferedWithATwoDigitYear) {
  struct Case {
    Date today;
    const char* offered;
  };
  for (Case c : {Case{{2000, 1, 1}, "01.01.00"}, Case{{2026, 22, 12}, "22.12.26"},
                 Case{{1999, 31, 10}, "31.10.99"}}) {
    SCOPED_TRACE(c.offered);
    setFixedDate(c.today);
    restart({});
    runToWait([] { enterPersonalData(); });
    EXPECT_EQ(text(7, 36, 43), c.offered);
  }
}

TEST_F(PersonalDataTest, DatesAsTyped) {
  struct Case {
    const char* typed;
    bool valid;
    int day, month, year;
  };
  // The day is checked against 1-31 only, whatever the month, so 31.02 passes. A missing or
  // unreadable year counts as 0, and "09" is decimal 9. 257 must be refused before it is narrowed
  // to a byte, where it would become 1.
  const Case cases[] = {
      {"1.1.1", true, 1, 1, 1},     {"5.6.95x", true, 5, 6, 95},   {"5.6.", true, 5, 6, 0},
      {"5.6.xx", true, 5, 6, 0},    {"31.02.95", true, 31, 2, 95}, {" 7.+8.09", true, 7, 8, 9},
      {"15.13.95", false, 0, 0, 0}, {"0.5.95", false, 0, 0, 0},    {"32.1.95", false, 0, 0, 0},
      {"5.5.-1", false, 0, 0, 0},   {"1505.95", false, 0, 0, 0},   {"257.1.95", false, 0, 0, 0},
      {"5.300.95", false, 0, 0, 0}, {"", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "typed \"" << c.typed << "\"");
    restart({});
    typeDate(c.typed);
    runToWait([] { enterPersonalData(); });
    // The cursor's row tells which question is waiting: 7 is the date, 14 the name.
    if (c.valid) {
      EXPECT_EQ(wherey(), 14) << "should reach the name";
      EXPECT_EQ(CurrentTest.testDate.day, c.day);
      EXPECT_EQ(CurrentTest.testDate.month, c.month);
      EXPECT_EQ(CurrentTest.testDate.year, c.year);
    } else {
      // Silently asked again, from today's date.
      EXPECT_EQ(wherey(), 7);
      EXPECT_EQ(text(7, 36, 43), "05.06.95");
    }
  }
}

TEST_F(PersonalDataTest, AcceptingTheOfferedDate) {
  host.press(Enter);
  runToWait([] { enterPersonalData(); });
  EXPECT_EQ(CurrentTest.testDate.day, 5);
  EXPECT_EQ(CurrentTest.testDate.month, 6);
  EXPECT_EQ(CurrentTest.testDate.year, 95);
  EXPECT_EQ(text(11, 20, 58), "Введите свои Ф.И.О. и нажмите < Enter >");
  EXPECT_EQ(text(13, 10, 11), "╔═");
  EXPECT_EQ(attr(10, 13), 0x50);
  EXPECT_EQ(attr(12, 14), 0x5E);
  EXPECT_EQ(wherex(), 12);
}

TEST_F(PersonalDataTest, NamesAreNormalised) {
  struct Case {
    std::string typed;  // UTF-8 of what is typed, each character one key
    std::string stored;
  };
  // Only a space starts a new word; a hyphen or a full stop does not, hence "Петрова-водкина" and
  // "И.о.". Latin letters that look like Cyrillic ones are replaced, but the others keep their
  // case, so "sidorov" still begins with a small s. A name of spaces alone is accepted, unlike an
  // empty one.
  const Case cases[] = {
      {"петров пётр", "Петров Пётр"},
      {"ПЕТРОВА-ВОДКИНА", "Петрова-водкина"},
      {"sidorov", "sidоrоv"},  // only the o become Cyrillic
      {"  иванов", "  Иванов"},
      {"сидоров", "Сидоров"},  // р..я sit apart from а..п in CP866
      {"Petrov", "Реtrоv"},    // Cyrillic Р, е, о; Latin t, r, v
      {"ИВАНОВ И.О.", "Иванов И.о."},
      {"иванов и.о.", "Иванов И.о."},
      {"   ", "   "},
      // The field takes 57 characters and refuses the 58th.
      {"Я" + repeated("я", 56), "Я" + repeated("я", 56)},
      {"Я" + repeated("я", 57), "Я" + repeated("я", 56)},
  };
  auto cp866 = [](std::string_view typed) {
    std::string out;
    for (char32_t c : utf8ToU32(typed)) out += static_cast<char>(unicodeToCp866(c));
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "typed \"" << c.typed << "\"");
    restart({Enter});
    typeName(cp866(c.typed));
    // Answers the sex bar, the last question, so the direct call below can return.
    host.press(Enter);
    resetCurrentTest();
    const std::string* name = enterPersonalData();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(utf8(*name), c.stored);
    // The caller gets a pointer to the name inside CurrentTest, not to a copy.
    EXPECT_EQ(name, &*CurrentTest.personName);
  }
}

// The whole alphabet, each letter first small then capital in one word:
// the word's first letter becomes its capital, the later one its small
// letter; ё and Ё stay as they are in either place.
TEST(NormalizeName, EveryLetterTakesItsCaseFromItsPlaceInTheWord) {
  const std::u32string small = U"абвгдеёжзийклмнопрстуфхцчшщъыьэюя";
  const std::u32string capital = U"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
  // The loop indexes both alphabets by the same i, so they must be equally long.
  ASSERT_EQ(small.size(), 33u);
  ASSERT_EQ(capital.size(), 33u);
  auto cp866 = [](std::initializer_list<char32_t> letters) {
    std::string out;
    for (char32_t c : letters) out += static_cast<char>(unicodeToCp866(c));
    return out;
  };
  for (size_t i = 0; i < small.size(); ++i) {
    const char32_t s = small[i], c = capital[i];
    SCOPED_TRACE(testing::Message() << "letter " << i + 1);
    const bool yo = s == U'ё';
    resetCurrentTest();
    // For the first letter "аА ааА" must become "Аа Ааа": a capital at the start and after the
    // space, small letters elsewhere.
    CurrentTest.personName = cp866({s, c, U' ', s, s, c});
    normalizeName();
    EXPECT_EQ(*CurrentTest.personName,
              yo ? cp866({s, c, U' ', s, s, c}) : cp866({c, s, U' ', c, s, s}));
  }
}

TEST_F(PersonalDataTest, AnEmptyNameIsAskedAgain) {
  // The first Enter accepts the date, the second is given in the empty name field.
  host.press({Enter, Enter});
  runToWait([] { enterPersonalData(); });
  EXPECT_EQ(wherey(), 14);
  EXPECT_EQ(wherex(), 12);
  EXPECT_FALSE(CurrentTest.personName.has_value());
}

TEST_F(PersonalDataTest, SexBarAndTheEnd) {
  host.press(Enter).type("Ян").press(Enter);
  runToWait([] { enterPersonalData(); });
  EXPECT_EQ(text(18, 33, 47), "Введите ваш пол");
  EXPECT_EQ(attr(33, 18), 0x1B);
  EXPECT_EQ(text(21, 32, 49), " Мужской  Женский ");
  // Each choice is nine cells wide: 32-40 the first, 41-49 the second. 0x0E marks the current one.
  EXPECT_TRUE(allAttr(32, 21, 40, 21, 0x0E));
  EXPECT_EQ(attr(31, 20), 0x3C);
  EXPECT_FALSE(textScreen().cursorVisible());

  struct Case {
    std::vector<KeyEvent> keys;
    uint8_t sex;
  };
  // Left from the first choice wraps round to the second, and F1 neither chooses nor moves the
  // bar.
  for (const Case& c : {Case{{Enter}, 1}, Case{{Right, Enter}, 2}, Case{{Right, F1, Enter}, 2},
                        Case{{F1, F1, Left, Enter}, 2}}) {
    SCOPED_TRACE(keyNames(c.keys));
    restart({Enter});
    // "Ян" in CP866.
    typeName("\x9F\xAD");
    for (KeyEvent k : c.keys) host.press(k);
    // Paints the whole screen in a colour the entry's cleared area does not use, so the checks
    // below can tell cleared cells from untouched ones.
    for (int r = 1; r <= 25; ++r)
      for (int col = 1; col <= 80; ++col) textScreen().attrAt(col, r) = 0x30;
    ASSERT_NE(enterPersonalData(), nullptr);
    EXPECT_EQ(CurrentTest.sex, c.sex);
    // The entry's area is cleared to blue; around it the screen stays.
    EXPECT_TRUE(allAttr(4, 4, 76, 23, 0x1E));
    // Columns 4 to 76 are 73 cells.
    for (int r = 4; r <= 23; ++r) EXPECT_EQ(text(r, 4, 76), std::string(73, ' '));
    EXPECT_EQ(attr(3, 4), 0x30);
    EXPECT_EQ(attr(4, 24), 0x30);
  }
}

TEST_F(PersonalDataTest, F1AtTheSexBarKeepsTheBarWhereItStood) {
  // No key follows F1, so the bar must be waiting again by itself, with the second choice still
  // current.
  host.press(Enter).type("\x9F\xAD").press({Enter, Right, F1});
  runToWait([] { enterPersonalData(); });
  EXPECT_TRUE(allAttr(41, 21, 49, 21, 0x0E));
  EXPECT_TRUE(allAttr(32, 21, 40, 21, 0x30));
}

TEST_F(PersonalDataTest, EscAtAnyQuestionGivesNoNameAndDropsTheOldOne) {
  // Esc at the date, at the name, and at the sex bar after a name has been entered.
  const std::vector<std::vector<KeyEvent>> scripts = {
      {Esc},
      {Enter, Esc},
      {Enter, character('A'), Enter, Esc},
  };
  for (const auto& keys : scripts) {
    SCOPED_TRACE(keyNames(keys));
    restart(keys);
    // Without an old name the first script would prove nothing, as no name has been typed by then.
    CurrentTest.personName = "old";
    EXPECT_EQ(enterPersonalData(), nullptr);
    EXPECT_FALSE(CurrentTest.personName.has_value());
    EXPECT_TRUE(host.done());
  }
}

TEST(FormatDatePart, PadsToTwoDigits) {
  // "05." and its terminating zero fill the four bytes exactly. A separator of 0 adds nothing
  // after the digits.
  char one[4] = "5";
  EXPECT_STREQ(formatDatePart(one, '.'), "05.");
  char two[4] = "12";
  EXPECT_STREQ(formatDatePart(two, 0), "12");
}

}  // namespace
