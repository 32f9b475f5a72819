// The program as the Debian package unpacks it, in a terminal: a job to
// pdf: goes through the page printer's module from the package's library
// folder. Run by the package tests, which build the package first and say
// where it is (VECTORIUM_PACKAGE_DIR).

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "run_command.h"
#include "support/main_menu_screens.h"
#include "support/pdf_probe.h"
#include "survey_test.h"

namespace {

namespace fs = std::filesystem;

class PackagedProgram : public SurveyTest {
 protected:
  void SetUp() override {
    const char* packages = std::getenv("VECTORIUM_PACKAGE_DIR");
    if (!packages) GTEST_SKIP() << "run by the package tests, with VECTORIUM_PACKAGE_DIR";
    SurveyTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(packages))
      if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_FALSE(deb.empty()) << "no package in " << packages;
    fs::path root = folder_ / "root";
    CommandResult r = runCommand({"/usr/bin/dpkg-deb", "-x", deb.string(), root.string()}, {});
    ASSERT_EQ(r.status, 0) << r.err;
    program_ = (root / "usr/bin/vectorium").string();
  }
};

TEST_F(PackagedProgram, APdfJobGoesThroughThePagePrintersModule) {
  if (!pdfToolsPresent()) GTEST_SKIP() << "poppler-utils is not installed (make deps)";
  programArgs_ = {"--printer", "pdf:" + (folder_ / "pdf").string()};
  ASSERT_TRUE(openPrintMenu(2));  // Печатать толкователь
  tmux->sendKeys({"Enter"});
  ASSERT_TRUE(waitForScreen(mainScreen(5)));
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder_ / "pdf")) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_NE(pdfText(files[0]).find("ФИО: Иванов Иван"), std::string::npos);
}

}  // namespace
