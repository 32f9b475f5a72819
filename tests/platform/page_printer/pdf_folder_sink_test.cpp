// pdf:DIR: each job of Печать one PDF file in the folder, which is made when
// missing; names by date, time and number that never take an existing file.

#include "platform/page_printer/pdf_folder_sink.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/keyboard/keys.h"
#include "print/print_fixture.h"
#include "print/print_results.h"
#include "support/pc_test.h"
#include "support/pdf_probe.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using std::string;

class PdfFolderSinkTest : public PrintFixture {
 protected:
  void SetUp() override {
    if (!pdfToolsPresent()) GTEST_SKIP() << "poppler-utils is not installed (make deps)";
    PrintFixture::SetUp();
  }

  // The folder's files by name, with what they hold.
  static std::map<string, string> files(const fs::path& folder) {
    std::map<string, string> out;
    for (const auto& entry : fs::directory_iterator(folder))
      out[entry.path().filename().string()] = readFile(entry.path());
    return out;
  }
};

TEST_F(PdfFolderSinkTest, EachJobIsAFileOfItsOwnInAFolderMadeForIt) {
  installPrinterSink(std::make_unique<PdfFolderSink>("out/pdf", Paper::A4));
  printEverything();
  std::map<string, string> made = files("out/pdf");
  ASSERT_EQ(made.size(), 2u);
  static const std::regex name(R"(vectorium-\d{8}-\d{6}-\d{3}\.pdf)");
  std::vector<string> paths;
  for (const auto& [file, bytes] : made) {
    EXPECT_TRUE(std::regex_match(file, name)) << file;
    EXPECT_TRUE(bytes.starts_with("%PDF-")) << file;
    paths.push_back("out/pdf/" + file);
  }
  // In the order printed: the names sort by time, then number.
  EXPECT_NE(pdfText(paths[0]).find("ФИО: Петрова Анна"), string::npos);
  EXPECT_TRUE(pdfImages(paths[0]).empty());
  EXPECT_EQ(pdfImages(paths[1]).size(), 1u);
  EXPECT_EQ(pdfTitle(paths[0]), "Vectorium: Петрова Анна");
}

TEST_F(PdfFolderSinkTest, NamesAlreadyTakenAreLeftAlone) {
  // The first numbers of this second and the next few are taken.
  fs::create_directory("pdf");
  std::time_t now = std::time(nullptr);
  for (int second = 0; second < 3; ++second) {
    std::time_t t = now + second;
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int n = 1; n <= 2; ++n)
      writeFile(
          fs::path("pdf") / ("vectorium-" + string(stamp) + "-00" + std::to_string(n) + ".pdf"),
          "someone else's");
  }
  const std::map<string, string> before = files("pdf");
  installPrinterSink(std::make_unique<PdfFolderSink>("pdf", Paper::A4));
  printEverything();
  std::map<string, string> after = files("pdf");
  EXPECT_EQ(after.size(), before.size() + 2);
  for (const auto& [file, bytes] : before) EXPECT_EQ(after[file], bytes) << file;
}

// A program that prints what comes into the folder sees each PDF arrive
// once, whole: no name of a PDF is made and then written.
TEST_F(PdfFolderSinkTest, EachFileArrivesWholeUnderItsName) {
  fs::create_directory("pdf");
  int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, "pdf", IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO),
            0);
  installPrinterSink(std::make_unique<PdfFolderSink>("pdf", Paper::A4));
  printEverything();

  std::vector<string> seen;  // the events on names that are not hidden
  alignas(inotify_event) char buffer[65536];
  for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
    for (char* p = buffer; p < buffer + n;) {
      auto* event = reinterpret_cast<inotify_event*>(p);
      p += sizeof(inotify_event) + event->len;
      if (event->len == 0 || event->name[0] == '.') continue;
      seen.push_back(event->mask & IN_MOVED_TO ? "arrived" : "made or written");
    }
  }
  close(watch);
  EXPECT_EQ(seen, (std::vector<string>{"arrived", "arrived"}));
  EXPECT_EQ(files("pdf").size(), 2u) << "nothing hidden is left";
}

// Each cause in words, never an error's number (a read-only disk is in the
// failed jobs' tests).
TEST_F(PdfFolderSinkTest, AFolderThatCannotBeMadeIsSaidWithItsCause) {
  writeFile("afile", "");
  fs::create_symlink("nowhere/pdf", "dangling");
  struct Case {
    const char* folder;
    const char* says;
  } cases[] = {
      {"afile/pdf", "Не напечатано: pdf:afile/pdf - в пути есть не папка"},
      {"afile", "Не напечатано: pdf:afile - это не папка"},
      {"dangling", "Не напечатано: pdf:dangling - символическая ссылка ведёт туда, чего нет"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    installPrinterSink(std::make_unique<PdfFolderSink>(c.folder, Paper::A4));
    restart({keys::Down, keys::Enter});
    runToWait(printResults);
    EXPECT_NE(text(13).find(c.says), string::npos) << text(13);
  }
  EXPECT_EQ(readFile("afile"), "");
  EXPECT_TRUE(fs::is_symlink("dangling"));
}

}  // namespace
