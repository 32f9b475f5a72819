// Names folded for finding them: every capital meets its small letter, and a
// typed beginning meets the names that start with it, however it was typed.
// (Finding a text anywhere in a name is the results tool's, tested there.)

#include "model/name_fold.h"

#include <gtest/gtest.h>

#include "platform/text/cp866.h"

namespace {

TEST(NameFoldTest, EveryCapitalOfTheAlphabetMeetsItsSmallLetter) {
  const std::string capitals = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
  EXPECT_EQ(cp866ToUtf8(foldName(utf8ToCp866Lossy(capitals))), "абвгдеежзийклмнопрстуфхцчшщъыьэюя");
  EXPECT_EQ(cp866ToUtf8(foldName(utf8ToCp866Lossy("ЄЇЎ"))), "єїў") << "the code page's others";
}

TEST(NameFoldTest, TypedBeginningMeetsTheNamesThatStartWithIt) {
  struct Case {
    const char* name;
    const char* typed;
    bool starts;
  } cases[] = {
      {"Иванов И.И.", "ив", true},
      {"Ёлкин", "ел", true},
      {"Семёнов", "СЕМЕ", true},
      {"Sid\u043Er\u043Ev", "Sido", true},  // stored with look-alikes made Cyrillic
      {"Сорокин", "COP", true},             // typed in Latin look-alikes
      {"Петров", "Петрова", false},
      {"Павлов", "павлов", true},  // the whole name typed
      {"Андреев", "ндр", false},   // inside the name, not at its start
      {"Павлов", "", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nameStartsWith(utf8ToCp866Lossy(c.name), utf8ToCp866Lossy(c.typed)), c.starts)
        << c.name << " / " << c.typed;
}

}  // namespace
