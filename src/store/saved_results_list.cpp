#include "store/saved_results_list.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "model/results_file_format.h"
#include "model/test_record.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/posix_file.h"
#include "store/unsaved_results_guard.h"
#include "tui/draw_box.h"
#include "tui/list_picker.h"
#include "tui/notice_box.h"
#include "tui/screen_attributes.h"

namespace {
constexpr int kListLeft = 10;
// The widest name the list box can hold at its column.
constexpr size_t kShownNameLength = 80 - kListLeft - 3;
}  // namespace

void loadSavedResult() {
  if (CurrentTest.status == ResultStatus::Unsaved && confirmUnsavedResults() != kGuardGoOn) return;

  textattr(kHintAttr);
  gotoxy(25, 4);
  cputs("Список прошедших тестирование"_cp866);
  gotoxy(5, 23);
  cprintf("ESC - для выхода   Enter - для ввода   %c %c - для выбора"_cp866, 0x18, 0x19);

  std::vector<uint8_t> file;
  {
    Fd fd = openRegularFile(AT_FDCWD, kResultsFileName);
    if (!fd.ok() && errno == ENOENT) return;  // nothing saved yet
    // One byte past the largest file the format holds tells a file too large.
    if (!fd.ok() || !readWhole(fd.get(), file, kMaxResultsFileSize + 1) ||
        file.size() > kMaxResultsFileSize)
      file.clear();
  }
  auto layout = checkResultsFile(file);
  if (!layout) {
    showNotice("Файл kvtfio.dat повреждён !"_cp866);
    return;
  }

  // The list points into the file; only a name too long for the box (which
  // only another program can write) is shown as a shortened copy.
  std::vector<std::string> shortened;
  shortened.reserve(layout->count);
  std::vector<const char*> names(layout->count);
  for (unsigned i = 0; i < layout->count; ++i) {
    const char* name = reinterpret_cast<const char*>(file.data() + layout->nameOffsets[i]);
    if (std::strlen(name) > kShownNameLength) {
      shortened.emplace_back(name, kShownNameLength);
      name = shortened.back().c_str();
    }
    names[i] = name;
  }

  int chosen = listPicker(names.data(), static_cast<int>(layout->count),
                          {.left = kListLeft,
                           .top = 6,
                           .bottom = 20,
                           .normalAttr = 0x70,
                           .selectedAttr = 0x30,
                           .frameAttr = 0x70,
                           .flags = kBoxShadow});
  // Esc, F1 and a refused box pick nothing.
  if (chosen < 1) return;

  ResultRecord record = recordAt(file, layout->nameOffsets[chosen - 1]);
  CurrentTest.personName = std::string(record.name);
  CurrentTest.scores = record.scores;
  CurrentTest.status = ResultStatus::Loaded;
}
