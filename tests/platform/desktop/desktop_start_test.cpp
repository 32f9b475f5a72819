// A start from the desktop: when it is one, and the user's folder it makes.

#include "platform/desktop/desktop_start.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "support/temp_dir.h"

namespace {

struct PlaceCase {
  const char* name;
  StartPlace place;
  bool desktop;
};

// GoogleTest finds this by argument type and prints the case's name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const PlaceCase& c, std::ostream* os) {
  *os << c.name;
}

// Either terminal flag alone rules a desktop start out, and either display alone is enough for
// one. The last row shows that having no terminal does not suffice.
const PlaceCase kPlaceCases[] = {
    {"MenuOnX", {false, false, ":0", ""}, true},
    {"MenuOnWayland", {false, false, "", "wayland-0"}, true},
    {"TerminalWithDisplay", {true, true, ":0", "wayland-0"}, false},
    {"OutputPipedFromTerminal", {true, false, ":0", ""}, false},
    {"InputFromFileInTerminal", {false, true, ":0", ""}, false},
    {"NoDisplayNoTerminal", {false, false, "", ""}, false},
};

class DesktopStart : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(DesktopStart, IsNoTerminalAndADisplay) {
  EXPECT_EQ(isDesktopStart(GetParam().place), GetParam().desktop);
}

// The case names become part of the test names, where GoogleTest takes only letters, digits and
// underscores and no duplicates.
INSTANTIATE_TEST_SUITE_P(Places, DesktopStart, ::testing::ValuesIn(kPlaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UserDataFolder, FollowsXdgDataHomeElseHome) {
  EXPECT_EQ(userDataFolder("/data", "/home/u"), "/data/vectorium");
  EXPECT_EQ(userDataFolder("", "/home/u"), "/home/u/.local/share/vectorium");
  // A relative XDG_DATA_HOME is to be ignored.
  EXPECT_EQ(userDataFolder("rel", "/home/u"), "/home/u/.local/share/vectorium");
  // With nothing to build on the result is empty, and an empty folder is one that
  // enterUserDataFolder refuses.
  EXPECT_EQ(userDataFolder("", ""), "");
}

TEST(DocumentsPrintFolder, FollowsXdgDocumentsDirElseTheUserDirsFileElseDocuments) {
  struct Case {
    const char* xdg;
    const char* userDirs;
    const char* folder;
  };
  const Case cases[] = {
      {"/home/u/Docs", "XDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n", "/home/u/Docs/Vectorium"},
      {"", "# made by xdg-user-dirs\nXDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n",
       "/home/u/Документы/Vectorium"},
      {"", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n", "/srv/docs/Vectorium"},
      {"", "#XDG_DOCUMENTS_DIR=\"$HOME/old\"\n", "/home/u/Documents/Vectorium"},
      {"rel", "", "/home/u/Documents/Vectorium"},
      {"", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "/home/u/Documents/Vectorium"},
  };
  // An absolute first argument wins, then the file's line with $HOME replaced, then Documents
  // under the home folder. A line that starts with # does not count, nor does a bare "$HOME/",
  // which would name the home folder itself.
  for (const Case& c : cases)
    EXPECT_EQ(documentsPrintFolder(c.xdg, c.userDirs, "/home/u"), c.folder) << c.userDirs;
  // The home folder is required even where the first argument is absolute and would not need it.
  EXPECT_EQ(documentsPrintFolder("/docs", "", ""), "") << "no home, no folder";
}

TEST(UserDirsText, IsTheConfigFoldersFile) {
  TempDir dir;
  std::filesystem::create_directories("home/.config");
  writeFile("home/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/D\"\n");
  const std::string home = (dir.path() / "home").string();
  EXPECT_EQ(userDirsText("", home), "XDG_DOCUMENTS_DIR=\"$HOME/D\"\n");
  // A config folder that is given is the only one looked in: without the file there the text is
  // empty, though the home folder has one.
  EXPECT_EQ(userDirsText((dir.path() / "none").string(), home), "");
}

class EnterUserDataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept as an absolute path because enterUserDataFolder changes the working directory of the
    // whole process, after which a relative name would point elsewhere.
    root = std::filesystem::current_path();
    writeFile(root / "kvttolk.dat", "shipped");
  }
  std::filesystem::path root;
  std::string error;
};

TEST_F(EnterUserDataFolder, MakesTheFolderCopiesTheTextAndGoesThere) {
  std::filesystem::path folder = root / "share" / "vectorium";
  // "share" does not exist either, so both levels have to be made.
  ASSERT_TRUE(enterUserDataFolder(folder, root / "kvttolk.dat", error)) << error;
  EXPECT_EQ(std::filesystem::current_path(), folder);
  EXPECT_EQ(readFile(folder / "kvttolk.dat"), "shipped");
}

TEST_F(EnterUserDataFolder, KeepsTheUsersOwnText) {
  std::filesystem::create_directories(root / "mine");
  writeFile(root / "mine" / "kvttolk.dat", "edited");
  // Finding the file already there counts as success, and the shipped text must not replace it.
  ASSERT_TRUE(enterUserDataFolder(root / "mine", root / "kvttolk.dat", error)) << error;
  EXPECT_EQ(readFile(root / "mine" / "kvttolk.dat"), "edited");
}

TEST_F(EnterUserDataFolder, SaysWhatFailsAndStaysWhereItWas) {
  writeFile(root / "taken", "a file where the folder should be");
  EXPECT_FALSE(enterUserDataFolder(root / "taken", root / "kvttolk.dat", error));
  EXPECT_NE(error.find("taken"), std::string::npos) << error;

  EXPECT_FALSE(enterUserDataFolder(root / "fresh", root / "missing.dat", error));
  EXPECT_NE(error.find("missing.dat"), std::string::npos) << error;
  // A failed copy must leave no empty or partial file under the text's name. Whether the folder
  // itself stays is not checked.
  EXPECT_FALSE(std::filesystem::exists(root / "fresh" / "missing.dat"));

  EXPECT_FALSE(enterUserDataFolder("", root / "kvttolk.dat", error));
  EXPECT_FALSE(error.empty());
  // Checked once for the three failures above: none of them may have changed the working
  // directory.
  EXPECT_EQ(std::filesystem::current_path(), root);
}

}  // namespace
