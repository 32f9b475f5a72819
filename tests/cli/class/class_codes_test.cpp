#include <gtest/gtest.h>

#include <set>

#include "cli/class/access_codes.h"

TEST(AccessCodes, TypedFormsReadAsTheCodeAndOthersAsNone) {
  const struct {
    const char* typed;
    const char* code;
  } cases[] = {
      {"K7M2X-R9PTA", ""},             // R is not in the alphabet
      {"K7M2X-P9PTA", "K7M2X-P9PTA"},  // as printed
      {"k7m2x p9pta", "K7M2X-P9PTA"},  // small letters, a space for the dash
      {" K7M2XP9PTA ", "K7M2X-P9PTA"},
      {"К7М2Х-Р9РТА", "K7M2X-P9PTA"},  // the Cyrillic twins of a Russian layout
      {"к7м2х-р9рта", "K7M2X-P9PTA"},
      {"З7M2X-P9PTA", "37M2X-P9PTA"},  // Ze for the three
      {"K7M2X-P9PT", ""},              // a symbol short
      {"K7M2X-P9PTAA", ""},            // one too many
      {"K7M0X-P9PTA", ""},             // 0, a look-alike, is no symbol
      {"K7M2X-P9PT\xff", ""},          // not UTF-8
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(normalizedCode(c.typed), c.code) << c.typed;
}

TEST(AccessCodes, AreDistinctAndInTheirOwnPrintedForm) {
  std::vector<std::string> codes = makeAccessCodes(200);
  ASSERT_EQ(codes.size(), 200u);
  EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), 200u);
  std::set<char> seen;
  for (const std::string& code : codes) {
    EXPECT_EQ(normalizedCode(code), code);
    for (char c : code) seen.insert(c);
  }
  // 200 codes of ten symbols use every one of the 18 (and the dash).
  EXPECT_EQ(seen.size(), kCodeAlphabet.size() + 1);
}

TEST(AccessCodes, SecretsCompareWhole) {
  const std::string secret = makeSecret();
  ASSERT_EQ(secret.size(), 32u);
  EXPECT_TRUE(sameSecret(secret, secret));
  EXPECT_FALSE(sameSecret(secret, secret.substr(0, 31)));
  EXPECT_FALSE(sameSecret(secret, secret + "0"));
  EXPECT_FALSE(sameSecret(secret, ""));
  std::string last = secret;
  last.back() = last.back() == '0' ? '1' : '0';
  EXPECT_FALSE(sameSecret(secret, last));
}
