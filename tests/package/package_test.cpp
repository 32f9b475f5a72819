// The Debian package as built: the files it holds, the libraries it declares,
// and the program run from its files unpacked into a temporary root, from
// the command line and from the desktop, in a window.

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/results_file_format.h"
#include "png_image.h"
#include "run_command.h"
#include "support/main_menu_screens.h"
#include "support/pdf_probe.h"
#include "support/temp_dir.h"
#include "window_session.h"

namespace {

// Where the package is made: VECTORIUM_PACKAGE_DIR where set, for the test
// of a run by hand before it is made.
std::string packageDir() {
  // A variable that is set but empty counts as not set.
  const char* dir = std::getenv("VECTORIUM_PACKAGE_DIR");
  return dir && *dir ? dir : PACKAGE_DIR;
}

// The package of a kind (".deb", ".rpm") in the package folder; empty while
// there is none, or no folder.
std::filesystem::path packageFile(const char* kind = ".deb") {
  std::error_code error;
  for (std::filesystem::directory_iterator it(packageDir(), error), end; !error && it != end;
       it.increment(error))
    if (it->path().extension() == kind) return it->path();
  return {};
}

bool bothPackagesMade() {
  return !packageFile(".deb").empty() && !packageFile(".rpm").empty();
}

// CTest makes the packages in a step of its own before these tests. Run by
// hand before that, they make them the same way first, or stop with one line
// saying what to run.
class PackageMade : public testing::Environment {
 public:
  void SetUp() override {
    if (bothPackagesMade()) return;
    const char* path = std::getenv("PATH");
    CommandResult r = runCommand({CPACK_PROGRAM, "--config", CPACK_CONFIG, "-B", packageDir()},
                                 {std::string("PATH=") + (path ? path : "/usr/bin:/bin")});
    if (bothPackagesMade()) return;
    std::fprintf(stderr, "no packages in %s, and cpack could not make them; run first: %s\n%s",
                 packageDir().c_str(), PACKAGE_STEP, r.out.c_str());
    std::exit(1);
  }
};

// Registered while globals are initialised, before the tests run. googletest owns the object and
// deletes it, so nothing here may do so.
[[maybe_unused]] testing::Environment* const kPackageMade =
    testing::AddGlobalTestEnvironment(new PackageMade);

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The lines a command lists a package's contents in, each as its words.
std::vector<std::vector<std::string>> listing(const std::vector<std::string>& command) {
  CommandResult r = runCommand(command, {"LC_ALL=C"});
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) rows.push_back(words(line));
  return rows;
}

std::vector<std::vector<std::string>> debListing(const std::filesystem::path& deb) {
  return listing({"/usr/bin/dpkg-deb", "-c", deb.string()});
}

// The paths a package holds, as dpkg-deb lists them ("./usr/bin/x").
std::set<std::string> packagePaths(const std::filesystem::path& deb) {
  std::set<std::string> paths;
  for (const std::vector<std::string>& w : debListing(deb))
    if (w.size() >= 6) paths.insert(w[5]);
  return paths;
}

// The sizes the icon is drawn in, "32" and up.
std::vector<std::string> iconSizes() {
  return words(PACKAGE_ICON_SIZES);
}

// Derives from WindowSession but does not call its SetUp, so the tests that only look at files
// open no window session. Tests that need a window call WindowSession::SetUp themselves.
class Package : public WindowSession {
 protected:
  void SetUp() override {
    deb = packageFile();
    ASSERT_FALSE(deb.empty()) << "no package in " << packageDir();
  }
  std::filesystem::path deb;
};

TEST_F(Package, HoldsTheProgramsTheirModulesTheirDataTheDesktopEntryAndTheIcons) {
  std::set<std::string> paths = packagePaths(deb);
  std::vector<std::string> want = {
      "./usr/share/vectorium/kvttolk.dat", "./usr/share/applications/vectorium.desktop",
      "./usr/share/vectorium/web/index.html", "./usr/share/vectorium/web/vectorium.js",
      "./usr/share/vectorium/web/class_mode.js"};
  for (const std::string& command : words(PACKAGE_COMMANDS)) want.push_back("./usr/bin/" + command);
  for (const std::string& module : words(PACKAGE_MODULES))
    want.push_back("./usr/lib/vectorium/" + module);
  ASSERT_FALSE(iconSizes().empty());
  for (const std::string& size : iconSizes())
    want.push_back("./usr/share/icons/hicolor/" + size + "x" + size + "/apps/vectorium.png");
  for (const std::string& path : want) EXPECT_TRUE(paths.count(path)) << path << " is missing";
}

TEST_F(Package, DeclaresTheRuntimeLibrariesItLinksAndTheFontsAndPatternsItPrintsWith) {
  CommandResult r = runCommand({"/usr/bin/dpkg-deb", "-f", deb.string(), "Depends"}, {"LC_ALL=C"});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* library :
       {"libc6", "libsdl2-2.0-0", "libx11-6", "libpng16-16", "libtinfo6", "libcairo2", "libcups2",
        "libpango-1.0-0", "libhyphen0", "hyphen-ru", "libxlsxwriter4", "libmicrohttpd12",
        "libqrencode4", "fonts-paratype", "fonts-dejavu-core"})
    EXPECT_NE(r.out.find(library), std::string::npos) << library << " in " << r.out;
  EXPECT_EQ(r.out.find("-dev"), std::string::npos) << "no development package: " << r.out;
}

class UnpackedPackage : public Package {
 protected:
  void SetUp() override {
    Package::SetUp();
    // A failed ASSERT in Package::SetUp returns only from that function, so the failure has to be
    // asked for before deb is used.
    if (HasFatalFailure()) return;
    root = std::filesystem::current_path() / "root";
    CommandResult r = runCommand({"/usr/bin/dpkg-deb", "-x", deb.string(), root.string()}, {});
    ASSERT_EQ(r.status, 0) << r.err;
    program = (root / "usr/bin/vectorium").string();
  }
  std::filesystem::path root;
  std::string program;
};

// The manual pages in English and Russian, the user's guide with its
// pictures, and the package's copyright and changelog.
TEST_F(Package, HoldsTheManualPagesTheGuideAndTheCopyright) {
  std::set<std::string> paths = packagePaths(deb);
  std::vector<std::string> want = {"./usr/share/doc/vectorium/copyright",
                                   "./usr/share/doc/vectorium/changelog.gz",
                                   "./usr/share/doc/vectorium/guide/index.html",
                                   "./usr/share/doc/vectorium/guide/screens/chart.png",
                                   "./usr/share/doc/vectorium/guide/screens/answer_sheet.png"};
  // Each command needs a page in both languages, so a new command without its Russian page fails
  // here.
  for (const std::string& command : words(PACKAGE_COMMANDS)) {
    want.push_back("./usr/share/man/man1/" + command + ".1.gz");
    want.push_back("./usr/share/man/ru/man1/" + command + ".1.gz");
  }
  for (const std::string& path : want) EXPECT_TRUE(paths.count(path)) << path << " is missing";
}

TEST_F(UnpackedPackage, ItsManualPagesRenderWithoutWarnings) {
  for (const std::string& command : words(PACKAGE_COMMANDS)) {
    for (const char* folder : {"man1", "ru/man1"}) {
      std::filesystem::path page = root / "usr/share/man" / folder / (command + ".1.gz");
      SCOPED_TRACE(page.string());
      // MAN_KEEP_STDERR keeps the formatter's messages, which man may otherwise drop. The status
      // can be 0 in spite of warnings, so the empty error output is what proves there were none.
      // The UTF-8 locale is for the Russian pages.
      CommandResult r = runCommand({"/usr/bin/man", "--warnings", "-l", page.string()},
                                   {"LC_ALL=C.UTF-8", "MANWIDTH=80", "MAN_KEEP_STDERR=1"});
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "");
      EXPECT_NE(r.out.find(command), std::string::npos) << r.out;
    }
  }
}

TEST_F(UnpackedPackage, TellsItsVersion) {
  CommandResult r = runCommand({program, "--version"}, {"LANG=C.UTF-8"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, std::string("vectorium ") + PACKAGE_VERSION + "\n");
}

TEST_F(UnpackedPackage, FromTheDesktopOpensItsWindowOverItsOwnFolder) {
  // Called after the package is unpacked. A skip or a failed ASSERT inside it does not leave this
  // test, hence the return on the next line.
  WindowSession::SetUp();
  if (IsSkipped() || HasFatalFailure()) return;
  // Nothing has made this folder yet: the program has to create its data folder and put its own
  // copy of kvttolk.dat there. XDG_DATA_HOME also keeps the run out of the data of whoever runs
  // the tests.
  std::filesystem::path data = folder_ / "xdg";
  ASSERT_TRUE(startProgram({}, {"XDG_DATA_HOME=" + data.string()}, program));
  EXPECT_EQ(readFile(data / "vectorium" / "kvttolk.dat"),
            readFile(root / "usr/share/vectorium/kvttolk.dat"));
  x_->requestClose();  // Esc on the main menu, nothing unsaved: the program ends
  // Starts as a value other than 0, so a status that was not filled in cannot pass for a normal
  // end.
  int status = -1;
  ASSERT_TRUE(waitForExit(status));
  EXPECT_EQ(status, 0) << readFile(folder_ / "program.log");
}

// A results file of one record, Петрова Анна tested on 25.12.2026.
std::string oneResult() {
  // The order matters: header, records, then the count, which has to be the last two bytes and
  // equal to the number of records.
  std::vector<uint8_t> bytes = resultsFileHeader();
  const std::string name = "\x8F\xA5\xE2\xE0\xAE\xA2\xA0 \x80\xAD\xAD\xA0";  // CP866
  // After the name come the sex, the day, the month, the year in two digits and the five scores.
  appendRecord(bytes, ResultRecord{name, 2, 25, 12, 26, {2, 3, 7, 4, 4}});
  appendRecordCount(bytes, 1);
  return {bytes.begin(), bytes.end()};
}

TEST_F(UnpackedPackage, FromTheDesktopPrintingGoesToPdfFilesInTheUsersDocuments) {
  WindowSession::SetUp();
  if (IsSkipped() || HasFatalFailure()) return;
  // The Cyrillic folder name also checks that a documents path outside ASCII works.
  std::filesystem::path data = folder_ / "xdg", documents = folder_ / "Документы";
  std::filesystem::create_directories(data / "vectorium");
  // Written before the program starts, so the record is there when the keys below open it.
  writeFile(data / "vectorium" / "kvtfio.dat", oneResult());
  // No CUPS to print on: nothing listens on port 1.
  ASSERT_TRUE(startProgram({"--capture", captures_.string()},
                           {"XDG_DATA_HOME=" + data.string(),
                            "XDG_DOCUMENTS_DIR=" + documents.string(), "CUPS_SERVER=127.0.0.1:1"},
                           program));
  // Keys sent before the main menu is on the screen could be lost, so wait for its picture first.
  ASSERT_TRUE(waitForCapture(mainScreen(1)));
  sendKeys({"Right", "Right", "Return", "Return"});                  // Чтение, the one record
  sendKeys({"Right", "Right", "Return", "Down", "Down", "Return"});  // Печать, Печатать все
  // Made from the record: blanks in the name become underscores, and 25, 12, 26 becomes
  // 2026-12-25.
  const std::filesystem::path report = documents / "Vectorium" / "Петрова_Анна_2026-12-25.pdf";
  // Waits up to 100 times 100 ms, about ten seconds, for the file to appear. Running out of time
  // is not a failure by itself; the check of the contents below reports it along with the
  // program's log.
  for (int i = 0; i < 100 && !std::filesystem::exists(report); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(readFile(report).starts_with("%PDF-")) << readFile(folder_ / "program.log");
  // The raw printer output must not be written beside the data when the pages go to PDF.
  EXPECT_FALSE(std::filesystem::exists(data / "vectorium" / "lpt1.prn"));
  x_->requestClose();
  int status = -1;
  ASSERT_TRUE(waitForExit(status));
  EXPECT_EQ(status, 0) << readFile(folder_ / "program.log");
}

TEST_F(UnpackedPackage, TheDesktopEntryIsValidAndStartsTheProgramWithoutATerminal) {
  const std::filesystem::path entry = root / "usr/share/applications/vectorium.desktop";
  // Without the validator the whole test is skipped, the three text checks below included.
  if (access("/usr/bin/desktop-file-validate", X_OK) != 0)
    GTEST_SKIP() << "desktop-file-validate is not installed";
  CommandResult r = runCommand({"/usr/bin/desktop-file-validate", entry.string()}, {"LC_ALL=C"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  std::string text = readFile(entry);
  // The line breaks on both sides make these match whole lines, so Exec=vectorium with an argument
  // after it, or a TryExec line, does not pass.
  EXPECT_NE(text.find("\nExec=vectorium\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nTerminal=false\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nIcon=vectorium\n"), std::string::npos) << text;
}

// At every size, down to the smallest, the chart's five columns stand apart
// on the light ground, each in its colour: the leading scale's in light red,
// the lowest's in blue, the others' in cyan.
TEST_F(UnpackedPackage, TheIconIsTheChartsColumnsApartAtEverySize) {
  const std::vector<uint32_t> columns = {0x00AAAA, 0x00AAAA, 0xFF5555, 0x0000AA, 0x00AAAA};
  const uint32_t ground = 0xFFFFFF, stroke = 0x000000;
  ASSERT_FALSE(iconSizes().empty());
  for (const std::string& size : iconSizes()) {
    SCOPED_TRACE(size + "x" + size);
    std::string error;
    auto icon = readPng(
        root / "usr/share/icons/hicolor" / (size + "x" + size) / "apps/vectorium.png", error);
    ASSERT_TRUE(icon) << error;
    ASSERT_EQ(icon->width, std::stoi(size));
    ASSERT_EQ(icon->height, icon->width);
    const int middle = icon->width / 2;
    EXPECT_EQ(icon->at(middle, icon->height / 6), ground) << "a light ground";
    // Up the middle from the bottom edge: the outline, the ground, then the
    // base line; the row above its top crosses every column.
    int y = icon->height - 1;
    while (y > 0 && icon->at(middle, y) != ground) --y;
    while (y > 0 && icon->at(middle, y) == ground) --y;
    while (y > 0 && icon->at(middle, y - 1) == stroke) --y;
    ASSERT_GT(y, icon->height / 2) << "no base line";
    // Each run between the ground's is a column (or the square's outline,
    // which has no colour of its own); each column one colour.
    std::vector<uint32_t> seen;
    std::set<uint32_t> run;
    for (int x = 0; x <= icon->width; ++x) {
      uint32_t c = x < icon->width ? icon->at(x, y - 1) : ground;
      if (c != ground) {
        if (c != stroke) run.insert(c);
        continue;
      }
      if (run.size() > 1) ADD_FAILURE() << "columns run together before x=" << x;
      if (!run.empty()) seen.push_back(*run.begin());
      run.clear();
    }
    EXPECT_EQ(seen, columns);
  }
}

}  // namespace

namespace {

// The fonts a page's PDF embeds, by their PostScript names (the subset tag
// taken off).
std::set<std::string> embeddedFonts(const std::filesystem::path& pdf) {
  std::set<std::string> names;
  for (const PdfFont& font : pdfFonts(pdf.string()))
    names.insert(font.name.substr(font.name.find('+') + 1));
  return names;
}

// The file fontconfig holds for a PostScript name, as the PDF writer found it.
std::string fontFile(const std::string& postscriptName) {
  // Needs fontconfig initialised, which the test does with FcInit before its loop. The pattern
  // asks for the PostScript name alone; of several matching files the first is taken, and no match
  // gives an empty string.
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_POSTSCRIPT_NAME,
                     reinterpret_cast<const FcChar8*>(postscriptName.c_str()));
  FcObjectSet* fields = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, fields);
  std::string file;
  FcChar8* path = nullptr;
  // The path belongs to the font set, so it is copied into a string before the set is destroyed.
  if (fonts && fonts->nfont > 0 && FcPatternGetString(fonts->fonts[0], FC_FILE, 0, &path) == 0)
    file = reinterpret_cast<const char*>(path);
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(fields);
  FcPatternDestroy(pattern);
  return file;
}

// The Debian package that installed a file ("fonts-dejavu-core: /usr/...").
std::string owningPackage(const std::string& file) {
  // dpkg knows files by their installed paths, so symbolic links are resolved first. canonical
  // throws if the file does not exist. The name ends at the first colon, which also cuts off an
  // architecture, as in libc6:amd64.
  CommandResult r =
      runCommand({"/usr/bin/dpkg", "-S", std::filesystem::canonical(file).string()}, {"LC_ALL=C"});
  return r.status == 0 ? r.out.substr(0, r.out.find(':')) : "";
}

}  // namespace

// Every font the pages use comes from a package the package depends on: the
// report's faces and the dot-matrix printout's, as the PDFs embed them.
TEST_F(UnpackedPackage, DependsOnThePackagesOfTheFontsItsPagesUse) {
  const std::filesystem::path here = std::filesystem::current_path();
  std::vector<uint8_t> results = resultsFileHeader();
  appendRecord(results, ResultRecord{"Ivanov I.", 1, 5, 6, 95, {3, 5, 8, 2, 2}});
  appendRecordCount(results, 1);
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the command below reads it. The same goes for job.prn.
  std::ofstream(here / "kvtfio.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(results.data()), results.size());
  // Escape E turns bold on and escape F turns it off, so the printout needs a regular and a bold
  // face. The literals are split because E and F are hex digits and would otherwise be read as
  // part of \x1b.
  std::ofstream(here / "job.prn", std::ios::binary) << "text \x1b"
                                                       "E"
                                                       "bold\x1b"
                                                       "F\n";
  const std::string bin = (root / "usr/bin").string();
  CommandResult report =
      runCommand({bin + "/vectorium-results", "--file", (here / "kvtfio.dat").string(), "report",
                  (here / "report.pdf").string()},
                 {"LANG=C.UTF-8"});
  ASSERT_EQ(report.status, 0) << report.err;
  CommandResult printout = runCommand(
      {bin + "/vectorium-prn2pdf", (here / "job.prn").string(), (here / "printout.pdf").string()},
      {"LANG=C.UTF-8"});
  ASSERT_EQ(printout.status, 0) << printout.err;

  CommandResult depends =
      runCommand({"/usr/bin/dpkg-deb", "-f", deb.string(), "Depends"}, {"LC_ALL=C"});
  std::set<std::string> declared;
  // Takes a copy of each word, since trailing commas and bars are cut off: "fonts-paratype,"
  // becomes fonts-paratype. Pieces of version conditions also land in the set, but they equal no
  // package name.
  for (std::string item : words(depends.out)) {
    while (!item.empty() && (item.back() == ',' || item.back() == '|')) item.pop_back();
    declared.insert(item);
  }
  std::set<std::string> fonts = embeddedFonts(here / "report.pdf");
  for (const std::string& name : embeddedFonts(here / "printout.pdf")) fonts.insert(name);
  // Also keeps the loop below from passing without checking anything if no fonts were read from
  // the PDFs.
  ASSERT_GE(fonts.size(), 3u) << "the report's serif and sans and the printout's mono";
  ASSERT_TRUE(FcInit());
  for (const std::string& name : fonts) {
    SCOPED_TRACE(name);
    std::string file = fontFile(name);
    ASSERT_FALSE(file.empty()) << "fontconfig has no file for it";
    // Follows each font from the name in the PDF to its file, from the file to the package that
    // installed it, and from there to the Depends field. This needs the fonts installed through
    // dpkg on the machine that runs the test.
    std::string package = owningPackage(file);
    ASSERT_FALSE(package.empty()) << file << " comes from no package";
    EXPECT_TRUE(declared.count(package))
        << file << " is " << package << "'s, not in " << depends.out;
  }
}

namespace {

// The files (not the folders: each format lists those its own way) of a
// package, as absolute paths.
std::set<std::string> debFiles(const std::filesystem::path& deb) {
  std::set<std::string> files;
  for (const std::vector<std::string>& w : debListing(deb))
    if (w.size() >= 6 && !w[0].starts_with("d")) files.insert(w[5].substr(1));  // "./usr/..."
  return files;
}

struct RpmEntries {
  std::set<std::string> files, folders;
};

RpmEntries rpmEntries(const std::filesystem::path& rpm) {
  RpmEntries entries;
  for (const std::vector<std::string>& w : listing(
           {"/usr/bin/rpm", "-qp", "--qf", "[%{FILEMODES:perms} %{FILENAMES}\\n]", rpm.string()}))
    if (w.size() == 2) (w[0].starts_with("d") ? entries.folders : entries.files).insert(w[1]);
  return entries;
}

class RpmPackage : public testing::Test {
 protected:
  void SetUp() override {
    rpm = packageFile(".rpm");
    ASSERT_FALSE(rpm.empty()) << "no RPM package in " << packageDir();
  }
  std::filesystem::path rpm;
};

// What rpmbuild read from the programs: the sonames they link, each a plain
// name that apt-rpm finds among the provides of the distribution's library
// packages; no boolean dependency, no package name of Debian's.
TEST_F(RpmPackage, RequiresTheSonamesItLinksAndNoBooleanDependency) {
  CommandResult r = runCommand({"/usr/bin/rpm", "-qpR", rpm.string()}, {"LC_ALL=C"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::regex plain(
      R"(lib[^ ()]+\.so[^ ()]*\([^ ()]*\)(\(64bit\))?|rtld\(GNU_HASH\)|rpmlib\([A-Za-z]+\) <= [0-9.-]+)");
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_FALSE(line.starts_with("(")) << "a boolean dependency: " << line;
    EXPECT_TRUE(std::regex_match(line, plain)) << "neither a soname nor rpm's own: " << line;
  }
  for (const char* soname :
       {"libSDL2-2.0.so.0(", "libX11.so.6(", "libpng16.so.16(", "libtinfo.so.6(", "libcairo.so.2(",
        "libcups.so.2(", "libpango-1.0.so.0(", "libxlsxwriter.so.", "libmicrohttpd.so.12(",
        "libqrencode.so.4("})
    EXPECT_NE(r.out.find(soname), std::string::npos) << soname << " in " << r.out;
}

// The same files as the Debian package, and no folder of the system's: only
// the package's own folders are its.
TEST_F(RpmPackage, HoldsTheFilesOfTheDebianPackageAndOnlyItsOwnFolders) {
  std::filesystem::path deb = packageFile(".deb");
  ASSERT_FALSE(deb.empty()) << "no Debian package in " << packageDir();
  RpmEntries entries = rpmEntries(rpm);
  std::set<std::string> inDeb = debFiles(deb);
  ASSERT_FALSE(inDeb.empty());
  for (const std::string& file : inDeb)
    EXPECT_TRUE(entries.files.count(file)) << file << " is in the .deb, not in the .rpm";
  for (const std::string& file : entries.files)
    EXPECT_TRUE(inDeb.count(file)) << file << " is in the .rpm, not in the .deb";
  for (const std::string& folder : entries.folders)
    EXPECT_NE(folder.find("vectorium"), std::string::npos) << "the .rpm owns " << folder;
}

// The package's files under root, or why not.
std::string unpackRpm(const std::filesystem::path& rpm, const std::filesystem::path& root) {
  std::filesystem::create_directories(root);
  CommandResult unpacked =
      runCommand({"/bin/sh", "-c", "cd \"$1\" && rpm2cpio \"$0\" | cpio -idm --quiet", rpm.string(),
                  root.string()},
                 {"PATH=/usr/bin:/bin", "LC_ALL=C"});
  return unpacked.status == 0 ? "" : unpacked.err;
}

TEST_F(RpmPackage, UnpackedItsProgramTellsItsVersion) {
  const std::filesystem::path root = std::filesystem::current_path() / "rpm-root";
  ASSERT_EQ(unpackRpm(rpm, root), "");
  CommandResult r =
      runCommand({(root / "usr/bin/vectorium").string(), "--version"}, {"LANG=C.UTF-8"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, std::string("vectorium ") + PACKAGE_VERSION + "\n");
}

// The programs refuse a module that is not, byte for byte, the one the
// build recorded: each package carries exactly those.
TEST_F(RpmPackage, BothPackagesCarryTheModulesTheBuildRecorded) {
  const std::filesystem::path deb = packageFile(".deb");
  ASSERT_FALSE(deb.empty()) << "no Debian package in " << packageDir();
  const std::filesystem::path debRoot = std::filesystem::current_path() / "deb-root";
  CommandResult r = runCommand({"/usr/bin/dpkg-deb", "-x", deb.string(), debRoot.string()}, {});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::filesystem::path rpmRoot = std::filesystem::current_path() / "rpm-root";
  ASSERT_EQ(unpackRpm(rpm, rpmRoot), "");
  for (const std::string& module : words(PACKAGE_MODULES)) {
    const std::string built = readFile(std::filesystem::path(BUILD_FOLDER) / module);
    ASSERT_FALSE(built.empty()) << module;
    for (const std::filesystem::path& root : {debRoot, rpmRoot})
      EXPECT_TRUE(readFile(root / "usr/lib/vectorium" / module) == built)
          << module << " in " << root.filename() << " is not the build's";
  }
}

}  // namespace
