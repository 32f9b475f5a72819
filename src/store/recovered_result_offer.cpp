#include "store/recovered_result_offer.h"

#include <cerrno>
#include <string>
#include <vector>

#include "model/recovery_file.h"
#include "platform/screen/console.h"
#include "platform/text/cp866.h"
#include "tui/draw_box.h"
#include "tui/menu_bar.h"
#include "tui/notice_box.h"

namespace {

const char* const kOfferItems[] = {"Восстановить"_cp866, "Удалить"_cp866};
enum { kRestore = 1, kRemove = 2 };
// Wide enough for the longest name; the box and its shadow.
constexpr int kLeft = 8, kTop = 9, kRight = 72, kBottom = 15;
constexpr int kTextColumn = kLeft + 3;

void reportDamaged(const std::string& name) {
  const std::string aside = setRecoveryFileAside(name);
  // Another program starting at once set it aside first.
  if (aside.empty() && errno == ENOENT) return;
  if (aside.empty())
    showNotice(("Файл "_cp866 + name + " повреждён !"_cp866).c_str());
  else
    showNotice(("Файл повреждён и переименован в "_cp866 + aside).c_str());
}

int askAbout(const ResultRecord& record) {
  std::vector<uint8_t> saved((kRight - kLeft + 3) * (kBottom - kTop + 2) * 2);
  gettext(kLeft, kTop, kRight + 2, kBottom + 1, saved.data());
  drawBox(kLeft, kTop, kRight, kBottom, 0x40, 0x4F, kBoxShadow);
  textattr(0x4E);
  gotoxy(kTextColumn, kTop + 1);
  cputs("Найден несохранённый результат:"_cp866);
  textattr(0x4F);
  gotoxy(kTextColumn, kTop + 2);
  cputs(std::string(record.name).c_str());
  gotoxy(kTextColumn, kTop + 3);
  cprintf("%02u.%02u.%02u", record.day, record.month, record.year);
  gotoxy(kTextColumn, kTop + 5);
  int choice =
      menuBar(kOfferItems, 2, {.column = kTextColumn, .normalAttr = 0x40, .selectedAttr = 0x70});
  puttext(kLeft, kTop, kRight + 2, kBottom + 1, saved.data());
  return choice;
}

}  // namespace

void offerRecoveredResult() {
  for (const std::string& name : recoveryFileNames()) {
    RecoveryFile file;
    RecoveryRead read = claimRecoveryFile(name, file);
    // Another program's own, or one it offers: not this program's to ask about.
    if (file.busy || read == RecoveryRead::None) continue;
    if (read == RecoveryRead::Damaged) {
      reportDamaged(name);
      continue;
    }
    // Killed after its save and before the file went: nothing to offer.
    if (alreadySaved(file)) {
      removeRecoveryFile(file);
      continue;
    }
    int choice = askAbout(file.record);
    if (choice == kRestore) {
      // One result in hand: the files after it wait for the next start.
      restoreRecoveredResult(std::move(file));
      return;
    }
    if (choice == kRemove) removeRecoveryFile(file);
    // Esc and F1 leave the file for the next start.
  }
}
