// pdf:DIR: each job of Печать one PDF file in the folder, which is made when
// missing; names by date, time and number that never take an existing file.

#include "platform/page_printer/pdf_folder_sink.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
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

TEST_F(PdfFolderSinkTest, InTheDotMatrixLayoutEachJobIsAFileOfItsOwnInAFolderMadeForIt) {
  installPrinterSink(std::make_unique<PdfFolderSink>("out/pdf", Paper::A4, PageLayout::DotMatrix));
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
  installPrinterSink(std::make_unique<PdfFolderSink>("pdf", Paper::A4, PageLayout::DotMatrix));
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
  installPrinterSink(std::make_unique<PdfFolderSink>("pdf", Paper::A4, PageLayout::DotMatrix));
  printEverything();

  // The events on each name: a whole file is given its name (renamed in,
  // or linked in from a file that had none) and never written under it.
  std::map<string, std::vector<string>> seen;
  alignas(inotify_event) char buffer[65536];
  for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
    for (char* p = buffer; p < buffer + n;) {
      auto* event = reinterpret_cast<inotify_event*>(p);
      p += sizeof(inotify_event) + event->len;
      if (event->len == 0) continue;
      seen[event->name].push_back(event->mask & (IN_MOVED_TO | IN_CREATE) ? "arrived"
                                  : event->mask & IN_MODIFY               ? "written"
                                                                          : "closed");
    }
  }
  close(watch);
  for (const auto& [name, bytes] : files("pdf")) {
    const std::vector<string>& events = seen[name];
    ASSERT_FALSE(events.empty()) << name;
    EXPECT_EQ(events.front(), "arrived") << name;
    EXPECT_EQ(std::count(events.begin(), events.end(), "written"), 0) << name;
  }
  EXPECT_EQ(files("pdf").size(), 2u) << "nothing hidden is left";
}

class PdfReportTest : public PdfFolderSinkTest {
 protected:
  // Печать with an item of the print menu (1 the chart, 2 the text, 3 all),
  // to the end of the hint that says where it went.
  void printItem(int item) {
    std::vector<KeyEvent> keys(static_cast<size_t>(item - 1), keys::Down);
    keys.push_back(keys::Enter);
    restart(keys);
    printResults();
  }

  void SetUp() override {
    PdfFolderSinkTest::SetUp();
    if (IsSkipped()) return;
    CurrentTest.testDate = {26, 25, 12};
    installPrinterSink(std::make_unique<PdfFolderSink>("pdf", Paper::A4));
  }
};

TEST_F(PdfReportTest, PrintEverythingIsOneFileNamedForThePersonWithNoSheetTurn) {
  printItem(3);  // a sheet turn would wait for a key the script lacks
  std::map<string, string> made = files("pdf");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made.begin()->first, "Петрова_Анна_2026-12-25.pdf");
  EXPECT_NE(text(24).find("Напечатано: pdf/Петрова_Анна_2026-12-25.pdf"), string::npos) << text(24);
  string pdf = "pdf/Петрова_Анна_2026-12-25.pdf";
  EXPECT_EQ(pdfTitle(pdf), "Vectorium: Петрова Анна");
  string words = pdfText(pdf);
  for (const char* want : {"Петрова Анна", "25.12.2026", "График направленности личности", "Ч0"})
    EXPECT_NE(words.find(want), string::npos) << want;
}

TEST_F(PdfReportTest, AgainTheNameTakesTheNextNumberAndNothingIsWrittenOver) {
  fs::create_directory("pdf");
  writeFile("pdf/Петрова_Анна_2026-12-25.pdf", "someone else's");
  printItem(3);
  printItem(3);
  std::map<string, string> made = files("pdf");
  EXPECT_EQ(made["Петрова_Анна_2026-12-25.pdf"], "someone else's");
  EXPECT_TRUE(made["Петрова_Анна_2026-12-25-2.pdf"].starts_with("%PDF-"));
  EXPECT_TRUE(made["Петрова_Анна_2026-12-25-3.pdf"].starts_with("%PDF-"));
  EXPECT_NE(text(24).find("Петрова_Анна_2026-12-25-3.pdf"), string::npos) << text(24);
}

TEST_F(PdfReportTest, TheChartAndTheTextItemsPrintThatPartOfTheReport) {
  printItem(1);
  printItem(2);
  string chart = pdfText("pdf/Петрова_Анна_2026-12-25.pdf");
  string text = pdfText("pdf/Петрова_Анна_2026-12-25-2.pdf");
  EXPECT_NE(chart.find("График направленности личности"), string::npos);
  EXPECT_EQ(chart.find("Ч0 человек"), string::npos);
  EXPECT_EQ(text.find("График направленности личности"), string::npos);
  EXPECT_NE(text.find("Ч0 человек"), string::npos);
}

TEST(ReportFileStem, IsTheNameMadeSafeAndTheDate) {
  struct Case {
    const char* name;
    const char* date;
    const char* stem;
  };
  const Case cases[] = {
      {"Иванов И.", "25.12.2026", "Иванов_И_2026-12-25"},
      {"Иванов  И.И.", "05.06.1995", "Иванов_И_И_1995-06-05"},
      {"Салтыков-Щедрин М.", "01.09.2026", "Салтыков-Щедрин_М_2026-09-01"},
      {"../../etc/passwd", "01.01.2000", "etc_passwd_2000-01-01"},
      {"-rf *", "01.01.2000", "rf_2000-01-01"},
      {"a:b|c\"d<e>\x01", "01.01.2000", "a_b_c_d_e_2000-01-01"},
      {"", "01.01.2000", "без_имени_2000-01-01"},
      {"Ян", "31.02.95", "Ян_31-02-95"},  // a day the calendar lacks, as stored
  };
  for (const Case& c : cases) {
    PrintedReport report;
    report.personName = c.name;
    report.testDate = c.date;
    EXPECT_EQ(reportFileStem(report), c.stem) << c.name;
  }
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
