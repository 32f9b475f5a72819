#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cli/class/access_codes.h"
#include "cli/class/code_sheet.h"
#include "support/temp_dir.h"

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

// The codes go only where a regular file or a free name is, and never over
// the results file or a file beside it, by name or through a link: the
// file stays as it was.
TEST(CodeList, IsNeverWrittenOverTheFilesItMustKeep) {
  TempDir dir;
  writeFile("kvtfio.dat", "results");
  std::filesystem::create_symlink("kvtfio.dat", "codes.txt");
  std::filesystem::create_directory("folder");
  const std::vector<FileIdentity> keep = {*identityOf("kvtfio.dat")};
  for (const char* path : {"kvtfio.dat", "codes.txt", "folder"}) {
    std::string why;
    EXPECT_FALSE(writeCodes(path, {"K7M2X-P9PTA"}, "", "http://x/", keep, why)) << path;
    EXPECT_NE(why.find(path), std::string::npos) << why;
  }
  EXPECT_EQ(readFile("kvtfio.dat"), "results");
  EXPECT_TRUE(std::filesystem::is_directory("folder"));
  std::string why;
  ASSERT_TRUE(writeCodes("new.txt", {"K7M2X-P9PTA"}, "", "http://x/", keep, why)) << why;
  EXPECT_EQ(readFile("new.txt"), "K7M2X-P9PTA\n");
}
