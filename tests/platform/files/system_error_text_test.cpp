// Every cause is said in Russian words: no error number reaches the user
// bare, whatever the system reports.

#include "platform/files/system_error_text.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(SystemErrorText, EveryErrorIsSaidInRussianWords) {
  for (int err = 1; err <= 133; ++err) {
    SCOPED_TRACE(err);
    const std::string text = systemErrorText(err);
    ASSERT_GE(text.size(), 2u);
    // Starts with a Cyrillic letter (U+0400..U+04FF in UTF-8).
    EXPECT_TRUE(text[0] == '\xD0' || text[0] == '\xD1') << text;
    EXPECT_EQ(text.find("системная ошибка"), std::string::npos) << text;
  }
  // What a sink meets most, in words of its own.
  EXPECT_EQ(systemErrorText(EEXIST), "это имя уже занято");
  EXPECT_EQ(systemErrorText(ELOOP), "символические ссылки идут по кругу");
  EXPECT_EQ(systemErrorText(EROFS), "файловая система только для чтения");
  EXPECT_EQ(systemErrorText(EACCES), "нет прав доступа");
}

}  // namespace
