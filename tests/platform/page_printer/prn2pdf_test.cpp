// vectorium-prn2pdf on a captured lpt1.prn: every job appended to it, in
// order, and a clear message in Russian for each input it cannot take.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/test_record.h"
#include "platform/printer/printer.h"
#include "platform/text/cp866.h"
#include "print/print_fixture.h"
#include "support/pdf_probe.h"
#include "support/temp_dir.h"

namespace {

using std::string;

struct CommandRun {
  int status;
  string err;
};

CommandRun prn2pdf(const string& args) {
  int rc = std::system((string(PRN2PDF) + " " + args + " 2>stderr.txt </dev/null").c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, readFile("stderr.txt")};
}

class Prn2PdfTest : public PrintFixture {
 protected:
  void SetUp() override {
    if (!pdfToolsPresent()) GTEST_SKIP() << "poppler-utils is not installed (make deps)";
    PrintFixture::SetUp();
  }

  // Печатать все for a person, into lpt1.prn as the program leaves it.
  void printEverythingFor(const string& name) {
    CurrentTest.personName = name;
    printEverything();
  }
};

TEST_F(Prn2PdfTest, EveryJobOfACapturedFileInOrder) {
  printEverythingFor("Первая Анна"_cp866);
  printEverythingFor("Второй Борис"_cp866);
  installPrinterSink(nullptr);  // the last job on disk

  CommandRun run = prn2pdf("lpt1.prn out.pdf");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  string text = pdfText("out.pdf");
  size_t first = text.find("ФИО: Первая Анна"), second = text.find("ФИО: Второй Борис");
  ASSERT_NE(first, string::npos) << text;
  ASSERT_NE(second, string::npos) << text;
  EXPECT_LT(first, second);
  EXPECT_NE(text.find("человек", first), string::npos);
  // Each job on a sheet of its own, as the sheet was turned or put in.
  auto pages = pdfWords("out.pdf");
  ASSERT_EQ(pages.size(), 4u);
  for (size_t textPage : {0, 2}) {
    ASSERT_FALSE(pages[textPage].empty());
    EXPECT_EQ(pages[textPage][0].text, "ФИО:");
  }
  std::vector<PdfImage> images = pdfImages("out.pdf");
  ASSERT_EQ(images.size(), 2u) << "each chart one image";
  EXPECT_EQ(images[0].page, 2);
  EXPECT_EQ(images[1].page, 4);
  for (const PdfImage& chart : images) {
    EXPECT_EQ(chart.width, 640);
    EXPECT_EQ(chart.height, 344);
  }
  EXPECT_EQ(pdfPageSize("out.pdf"), "595.276 x 841.89");

  ASSERT_EQ(prn2pdf("--paper letter lpt1.prn letter.pdf").status, 0);
  EXPECT_EQ(pdfPageSize("letter.pdf"), "612 x 792");
}

TEST_F(Prn2PdfTest, WrongInputIsSaidAndNoPdfIsLeft) {
  writeFile("empty.prn", "");
  writeFile("feeds.prn",
            "\n\n\x1b"
            "2");
  writeFile("job.prn", "A");
  std::filesystem::create_directory("folder.pdf");
  struct Case {
    const char* args;
    int status;
    const char* says;
  } cases[] = {
      {"missing.prn out.pdf", 1, "missing.prn: нет такого файла или папки"},
      {"empty.prn out.pdf", 1, "empty.prn: в потоке нет ничего, что легло бы на бумагу"},
      {"feeds.prn out.pdf", 1, "в потоке нет ничего"},
      {"job.prn no/such/folder/out.pdf", 1, "no/such/folder/out.pdf: нет такого файла или папки"},
      {"job.prn folder.pdf", 1, "folder.pdf: это папка"},
      {"--paper a5 job.prn out.pdf", 2, "неизвестный формат листа: a5"},
      {"--paper", 2, "--paper: нужен формат листа"},
      {"job.prn", 2, "нужны два имени"},
      {"--colour job.prn out.pdf", 2, "неизвестный параметр --colour"},
      // An input without end is read only up to a bound.
      {"/dev/zero out.pdf", 1, "/dev/zero: в первых 32 МБ потока нет ничего"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    CommandRun run = prn2pdf(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.says), string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists("out.pdf"));
  }
  EXPECT_TRUE(std::filesystem::is_directory("folder.pdf"));
}

}  // namespace
