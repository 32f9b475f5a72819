#include "store/recovered_result_offer.h"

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

void reportDamaged() {
  const std::string aside = setRecoveryFileAside();
  if (aside.empty())
    showNotice("Файл kvtfio.dat.unsaved повреждён !"_cp866);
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
  std::vector<uint8_t> bytes;
  ResultRecord record;
  switch (readRecoveryFile(bytes, record)) {
    case RecoveryRead::None:
      return;
    case RecoveryRead::Damaged:
      reportDamaged();
      return;
    case RecoveryRead::Found:
      break;
  }
  int choice = askAbout(record);
  if (choice == kRestore) restoreRecoveredResult(record);
  if (choice == kRemove) removeRecoveryFile();
  // Esc and F1 leave the file for the next start.
}
