// A result in hand survives the program's loss: the pane closed, SIGTERM,
// SIGKILL. The next start in the folder offers it back by name and date;
// taken and saved it is the record a save before the loss would have made,
// dropped it leaves no recovery file.

#include <signal.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "support/main_menu_screens.h"
#include "survey_screens.h"
#include "survey_test.h"

namespace {

namespace fs = std::filesystem;

enum class Loss { PaneClosed, Term, Kill };

struct LossCase {
  const char* name;
  Loss loss;
  bool restore;  // Восстановить, else Удалить
};

const LossCase kLossCases[] = {
    {"PaneClosedThenRestored", Loss::PaneClosed, true},
    {"SigtermThenRestored", Loss::Term, true},
    {"SigkillThenRestored", Loss::Kill, true},
    {"SigkillThenRemoved", Loss::Kill, false},
};

void PrintTo(const LossCase& c, std::ostream* os) {
  *os << c.name;
}

class RecoveryAfterLoss : public SurveyTest, public ::testing::WithParamInterface<LossCase> {
 protected:
  // Until the program has ended: no process has its id, or only its zombie
  // waits for tmux to reap it.
  Result waitForProcessGone(pid_t pid) {
    for (int i = 0; i < 200; ++i) {
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string line;
      if (!std::getline(stat, line) || line.find(") Z ") != std::string::npos)
        return ::testing::AssertionSuccess();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ::testing::AssertionFailure() << "process " << pid << " still runs";
  }
  Result waitForOffer(const std::string& name, const std::string& date) {
    return waitUntil([&](const TermScreen& s) -> std::string {
      std::string seen = s.text(11, 10, 31) + "|" + s.text(11, 11, 12) + "|" + s.text(11, 12, 8);
      std::string want = "Найден несохранённый результат:|" + name + "|" + date;
      return seen == want ? "" : "the offer is not shown: " + seen;
    });
  }
};

TEST_P(RecoveryAfterLoss, TheNextStartOffersTheResultBack) {
  const LossCase& c = GetParam();
  std::string date;
  ASSERT_TRUE(makeResult("петрова анна", 2, date));
  const pid_t pid = std::stoi(tmux->query("#{pane_pid}"));
  switch (c.loss) {
    case Loss::PaneClosed:
      tmux->killPane();
      break;
    case Loss::Term:
      kill(pid, SIGTERM);
      break;
    case Loss::Kill:
      kill(pid, SIGKILL);
      break;
  }
  ASSERT_TRUE(waitForProcessGone(pid));
  EXPECT_TRUE(resultsFile().empty());
  ASSERT_TRUE(fs::exists(folder_ / "kvtfio.dat.unsaved"));

  tmux = std::make_unique<TmuxServer>(TmuxServer::program(), folder_.string());
  startProgram(kDepthSetups[0]);
  ASSERT_TRUE(waitForOffer("Петрова Анна", date));
  if (c.restore) {
    tmux->sendKeys({"Enter"});
    ASSERT_TRUE(waitForScreen(mainScreen(1)));
    ASSERT_TRUE(saveFromMenu("Петрова Анна", {5, 5, 4, 2, 4}));
    EXPECT_EQ(resultsFile(), expectedFile({{"Петрова Анна", 2, date, {5, 5, 4, 2, 4}}}));
  } else {
    tmux->sendKeys({"Right", "Enter"});
    ASSERT_TRUE(waitForScreen(mainScreen(1)));
    EXPECT_TRUE(resultsFile().empty());
  }
  EXPECT_FALSE(fs::exists(folder_ / "kvtfio.dat.unsaved"));
}

// A save past the shell's file-size limit (ulimit -f) is a failed save: the
// box says so, the program goes on with the result unsaved and the results
// file as it was.
TEST_F(SurveyTest, ASavePastTheFileSizeLimitFailsAndTheProgramGoesOn) {
  // More than the limit of one block already, so the new file cannot be written.
  std::vector<Record> records;
  for (int i = 0; i < 200; ++i)
    records.push_back({"Иванов " + std::to_string(i), 1, "01.02.03", {1, 2, 3, 4, 5}});
  const std::vector<uint8_t> before = expectedFile(records);
  {
    std::ofstream(folder_ / "kvtfio.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(before.data()),
               static_cast<std::streamsize>(before.size()));
  }
  ASSERT_GT(before.size(), 2048u);
  PaneSetup pane;
  pane.command = "ulimit -f 1; exec " + shellQuoted(programPath());
  startProgram(kDepthSetups[0], pane);
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  std::string date;
  ASSERT_TRUE(openFromMenu(date, Entry::Sheet));
  ASSERT_TRUE(acceptDate(date));
  ASSERT_TRUE(enterName(date, "петрова анна", "петрова анна"));
  ASSERT_TRUE(chooseSex(2));
  ASSERT_TRUE(flipFirstAnswerAndLeave());
  tmux->sendKeys({"Left", "Left", "Enter"});
  ASSERT_TRUE(waitForScreen(saveDialog("Петрова Анна", {5, 5, 4, 2, 4})));
  tmux->sendKeys({"Enter"});
  ASSERT_TRUE(waitUntil([](const TermScreen& s) -> std::string {
    std::string box = s.text(22, 13, 33);
    return box == "Ошибка записи в файл kvtfio.dat !" ? "" : "no failed-save box: " + box;
  }));
  tmux->sendKeys({"Space"});
  ASSERT_TRUE(waitForScreen(mainScreen(6)));
  EXPECT_EQ(tmux->query("#{pane_dead}"), "0");
  EXPECT_EQ(resultsFile(), before);
}

INSTANTIATE_TEST_SUITE_P(Losses, RecoveryAfterLoss, ::testing::ValuesIn(kLossCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
