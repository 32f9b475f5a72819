// A result in hand survives the program's loss: the pane closed, SIGTERM,
// SIGKILL. The next start in the folder offers it back by name and date;
// taken and saved it is the record a save before the loss would have made,
// dropped it leaves no recovery file.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "graphics_pane.h"
#include "model/recovery_file.h"
#include "run_command.h"
#include "support/main_menu_screens.h"
#include "support/process_state.h"
#include "survey_screens.h"
#include "survey_test.h"

#ifndef RESULTS_TOOL
#error "RESULTS_TOOL must name vectorium-results"
#endif

namespace {

namespace fs = std::filesystem;

// Programs in one folder, each on a terminal of its own: `tmux` drives one
// at a time.
class RecoveryTest : public SurveyTest {
 protected:
  void TearDown() override {
    other_.reset();
    SurveyTest::TearDown();
  }

  // Until the program has ended: no process has its id, or only its zombie
  // waits for tmux to reap it.
  Result waitForProcessGone(pid_t pid) {
    for (int i = 0; i < 200; ++i) {
      if (!running(pid)) return ::testing::AssertionSuccess();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ::testing::AssertionFailure() << "process " << pid << " still runs";
  }
  // Offer text of the box on s, empty when it shows none.
  static std::string offerShown(const TermScreen& s) {
    if (s.text(11, 10, 31) != "Найден несохранённый результат:") return "";
    std::string name = s.text(11, 11, 40);
    name.erase(name.find_last_not_of(' ') + 1);
    return name + "|" + s.text(11, 12, 8);
  }
  Result waitForOffer(const std::string& name, const std::string& date) {
    return waitUntil([&](const TermScreen& s) -> std::string {
      std::string seen = offerShown(s);
      return seen == name + "|" + date ? "" : "the offer of " + name + " is not shown: " + seen;
    });
  }
  // The driven program, killed, and gone.
  Result killProgram() {
    const pid_t pid = std::stoi(tmux->query("#{pane_pid}"));
    kill(pid, SIGKILL);
    return waitForProcessGone(pid);
  }
  // A new program in the folder, in place of the driven one's server.
  void restartProgram() {
    tmux.reset();
    tmux = std::make_unique<TmuxServer>(TmuxServer::program(), folder_.string());
    startProgram(kDepthSetups[0]);
  }
  // Starts another program in the folder, on a server of its own, and
  // drives it; the one driven so far waits in other_.
  void startAnother() {
    const fs::path sockets = folder_ / "second";
    fs::create_directory(sockets);
    other_ = std::move(tmux);
    tmux = std::make_unique<TmuxServer>(TmuxServer::program(), sockets.string());
    PaneSetup pane;
    pane.command = "cd " + shellQuoted(folder_.string()) + " && exec " + shellQuoted(programPath());
    startProgram(kDepthSetups[0], pane);
  }
  void swapPrograms() { std::swap(tmux, other_); }

  std::vector<std::string> recoveryFiles() const {
    Fd dir(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return recoveryFileNames(dir.get());
  }
  // A recovery file left by a lost program, written by hand, older than
  // anything the test makes.
  void writeLeftFile(const std::string& name, const Record& record) {
    std::vector<uint8_t> file = expectedFile({record});
    std::ofstream(folder_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()) + 59,
               static_cast<std::streamsize>(file.size() - 61));
    fs::last_write_time(folder_ / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  std::string fileBytes(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // From the main menu of the driven program: a new result on the sheet.
  Result makeResultFromMenu(const std::string& typedName, int sex) {
    std::string date;
    if (Result r = openFromMenu(date, Entry::Sheet); !r) return r;
    if (Result r = acceptDate(date); !r) return r;
    if (Result r = enterName(date, typedName, typedName); !r) return r;
    if (Result r = chooseSex(sex); !r) return r;
    return flipFirstAnswerAndLeave();
  }

  const Record kIvanov = {"Иванов Иван", 1, "06.05.95", {3, 5, 8, 2, 0}};
  std::unique_ptr<TmuxServer> other_;
};

// The scores of a result with question 1 on B and every other on A.
constexpr std::array<int, 5> kFirstFlipped = {5, 5, 4, 2, 4};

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

class RecoveryAfterLoss : public RecoveryTest, public ::testing::WithParamInterface<LossCase> {};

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
  ASSERT_EQ(recoveryFiles(), std::vector<std::string>{"kvtfio.dat.unsaved.1"});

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
  EXPECT_TRUE(recoveryFiles().empty());
}

// A and B each hold a result; B's save leaves A's file alone, so with A
// lost the next start offers A's result.
TEST_F(RecoveryTest, ASaveInOneProgramLeavesTheOthersResult) {
  std::string date;
  ASSERT_TRUE(makeResult("петрова анна", 2, date));
  startAnother();
  // B is not offered what A holds.
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  ASSERT_TRUE(makeResultFromMenu("сидоров борис", 1));
  ASSERT_TRUE(saveFromMenu("Сидоров Борис", kFirstFlipped));
  swapPrograms();
  ASSERT_TRUE(killProgram());
  restartProgram();
  ASSERT_TRUE(waitForOffer("Петрова Анна", date));
  EXPECT_EQ(resultsFile(), expectedFile({{"Сидоров Борис", 1, date, {5, 5, 4, 2, 4}}}));
}

// Two programs started at once in a folder with a lost result: one of them
// offers it, the other goes to its menu.
TEST_F(RecoveryTest, TwoProgramsStartedTogetherOfferALostResultOnce) {
  writeLeftFile("kvtfio.dat.unsaved.1", kIvanov);
  startProgram(kDepthSetups[0]);
  startAnother();
  std::vector<std::string> shown;
  for (int program = 0; program < 2; ++program) {
    ASSERT_TRUE(waitUntil([&](const TermScreen& s) -> std::string {
      if (!offerShown(s).empty()) return "";
      return differences(s, mainScreen(1), depth_.depth);
    }));
    shown.push_back(offerShown(seen_));
    swapPrograms();
  }
  EXPECT_EQ(shown[0].empty() + shown[1].empty(), 1) << shown[0] << " / " << shown[1];
  if (shown[0].empty()) swapPrograms();
  tmux->sendKeys({"Right", "Enter"});  // Удалить
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  EXPECT_TRUE(recoveryFiles().empty());
}

// Esc at the offer keeps the file byte for byte through a new result and
// the program's loss: the next start offers both, the older first.
TEST_F(RecoveryTest, EscAtTheOfferKeepsTheFileThroughANewResult) {
  writeLeftFile("kvtfio.dat.unsaved.1", kIvanov);
  const std::string before = fileBytes("kvtfio.dat.unsaved.1");
  startProgram(kDepthSetups[0]);
  ASSERT_TRUE(waitForOffer("Иванов Иван", "06.05.95"));
  tmux->sendKeys({"Escape"});
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  ASSERT_TRUE(makeResultFromMenu("петров пётр", 1));
  EXPECT_EQ(fileBytes("kvtfio.dat.unsaved.1"), before);
  ASSERT_TRUE(killProgram());
  EXPECT_EQ(recoveryFiles().size(), 2u);
  restartProgram();
  ASSERT_TRUE(waitForOffer("Иванов Иван", "06.05.95"));
  tmux->sendKeys({"Escape"});
  ASSERT_TRUE(waitUntil([](const TermScreen& s) -> std::string {
    std::string seen = offerShown(s);
    return seen.starts_with("Петров Пётр|") ? "" : "no offer of Петров Пётр: " + seen;
  }));
}

// Another program holding the folder's lock at the 20th answer delays
// nothing: the chart comes, and the result's recovery file is there while
// the lock is still held.
TEST_F(RecoveryTest, AHeldFolderLockDoesNotKeepTheResultFromItsFile) {
  Fd folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_EQ(flock(folder.get(), LOCK_EX | LOCK_NB), 0);
  std::string date;
  ASSERT_TRUE(openPersonalData(date, Entry::Survey));
  ASSERT_TRUE(acceptDate(date));
  ASSERT_TRUE(enterName(date, "петрова анна", "петрова анна"));
  ASSERT_TRUE(chooseSex(2, question(1, 1)));
  for (int q = 1; q <= 20; ++q) {
    ASSERT_TRUE(waitForScreen(question(q, 1))) << "question " << q;
    tmux->sendKeys({"Enter"});
  }
  ASSERT_TRUE(waitUntil(
      [&](const TermScreen& s) { return notAChartInSymbols(s, depth_.depth, "Петрова Анна"); }));
  EXPECT_EQ(recoveryFiles(), std::vector<std::string>{"kvtfio.dat.unsaved.1"});
  ASSERT_TRUE(killProgram());
  folder = Fd();
  restartProgram();
  ASSERT_TRUE(waitForOffer("Петрова Анна", date));
}

// erase of a person whose new result a running program holds unsaved: the
// saved records go, the unsaved one, another test, stays with the program,
// and the tool names it.
TEST_F(RecoveryTest, EraseLeavesTheUnsavedResultARunningProgramHolds) {
  writeResultsFile({{"Петрова Анна", 2, "01.09.24", {1, 2, 3, 4, 5}}, kIvanov});
  std::string date;
  ASSERT_TRUE(makeResult("петрова анна", 2, date));
  const std::vector<std::string> held = recoveryFiles();
  ASSERT_EQ(held.size(), 1u);
  const std::string unsaved = fileBytes(held[0]);
  CommandResult erase = runCommand({RESULTS_TOOL, "--file", (folder_ / "kvtfio.dat").string(),
                                    "erase", "--name", "Петрова Анна", "--yes"},
                                   {"LANG=C.UTF-8"});
  EXPECT_EQ(erase.status, 0) << erase.err;
  EXPECT_NE(erase.out.find("Оставлен несохранённый результат «Петрова Анна» от "),
            std::string::npos)
      << erase.out;
  EXPECT_NE(erase.out.find("(" + held[0] + ")"), std::string::npos) << erase.out;
  EXPECT_EQ(resultsFile(), expectedFile({kIvanov}));
  EXPECT_EQ(recoveryFiles(), held);
  EXPECT_EQ(fileBytes(held[0]), unsaved);
  // The program still has it to save.
  tmux->sendKeys({"Left", "Left", "Enter"});
  ASSERT_TRUE(waitForScreen(saveDialog("Петрова Анна", kFirstFlipped)));
}

// A save that cannot be made is a failed save: past the shell's file-size
// limit (ulimit -f), or on a disk where no file's sync succeeds (the
// recovery file's fails first, and is said). The box says so, the program goes on
// with the result unsaved, so leaving asks about it, and the results file
// stays as it was.
struct FailedSaveCase {
  const char* name;
  bool sizeLimit;  // else fsync of every regular file fails
};

const FailedSaveCase kFailedSaveCases[] = {
    {"PastTheFileSizeLimit", true},
    {"NoFileSyncSucceeds", false},
};

void PrintTo(const FailedSaveCase& c, std::ostream* os) {
  *os << c.name;
}

class FailedSave : public SurveyTest, public ::testing::WithParamInterface<FailedSaveCase> {};

TEST_P(FailedSave, TheBoxSaysSoAndTheResultStaysUnsavedWithTheFileAsItWas) {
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
  if (GetParam().sizeLimit)
    pane.command = "ulimit -f 1; exec " + shellQuoted(programPath());
  else
    programEnv_ = {std::string("LD_PRELOAD=") + SYNC_FAILS, "SYNC_FAILS_ON=files"};
  startProgram(kDepthSetups[0], pane);
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  std::string date;
  ASSERT_TRUE(openFromMenu(date, Entry::Sheet));
  ASSERT_TRUE(acceptDate(date));
  ASSERT_TRUE(enterName(date, "петрова анна", "петрова анна"));
  ASSERT_TRUE(chooseSex(2));
  if (GetParam().sizeLimit) {
    ASSERT_TRUE(flipFirstAnswerAndLeave());
  } else {
    // The recovery file cannot be written either, and the program says so.
    tmux->sendKeys({"Space"});
    ASSERT_TRUE(waitForScreen(answerSheet("B" + std::string(19, 'A'), 1)));
    tmux->sendKeys({"Escape"});
    ASSERT_TRUE(waitUntil([](const TermScreen& s) -> std::string {
      std::string box = s.text(9, 13, 58);
      return box == "Копия результата не записана на диск, он только в памяти !"
                 ? ""
                 : "no box about the recovery file: " + box;
    }));
    tmux->sendKeys({"Space"});
    ASSERT_TRUE(waitForScreen(mainScreen(1)));
  }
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
  tmux->sendKeys({"Escape"});
  ASSERT_TRUE(waitForScreen(unsavedGuard()));
  EXPECT_EQ(resultsFile(), before);
}

INSTANTIATE_TEST_SUITE_P(Causes, FailedSave, ::testing::ValuesIn(kFailedSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Losses, RecoveryAfterLoss, ::testing::ValuesIn(kLossCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
