#include "store/saved_results_list.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/name_fold.h"
#include "model/results_file_format.h"
#include "model/test_record.h"
#include "platform/files/posix_file.h"
#include "platform/screen/console.h"
#include "platform/text/cp866.h"
#include "store/unsaved_results_guard.h"
#include "tui/draw_box.h"
#include "tui/list_picker.h"
#include "tui/notice_box.h"
#include "tui/screen_attributes.h"

namespace {

constexpr int kListLeft = 10;
// The widest name the list box can hold at its column.
constexpr size_t kShownNameLength = 80 - kListLeft - 3;

// Kept from one opening of the list to the next: the file's bytes, where its
// records start and the names shown, so that opening a large file again
// costs its read and one pass over its records, not fresh memory.
struct ListMemory {
  std::vector<uint8_t> file;
  ResultsFileLayout layout{};
  std::vector<const char*> names;
  std::deque<std::string> shortened;  // stays where it is as it grows
};

ListMemory& listMemory() {
  static ListMemory memory;
  return memory;
}

}  // namespace

void loadSavedResult() {
  if (CurrentTest.status == ResultStatus::Unsaved && confirmUnsavedResults() != kGuardGoOn) return;

  textattr(kHintAttr);
  gotoxy(25, 4);
  cputs("Список прошедших тестирование"_cp866);
  gotoxy(5, 23);
  cprintf("ESC - для выхода   Enter - для ввода   %c %c - для выбора"_cp866, 0x18, 0x19);

  ListMemory& m = listMemory();
  std::span<const uint8_t> file;
  {
    Fd fd = openRegularFile(AT_FDCWD, kResultsFileName);
    if (!fd.ok() && errno == ENOENT) return;  // nothing saved yet
    // One byte past the largest file the format holds tells a file too large.
    std::optional<std::span<const uint8_t>> read;
    if (fd.ok()) read = readWholeInto(fd.get(), m.file, kMaxResultsFileSize + 1);
    if (read && read->size() <= kMaxResultsFileSize) file = *read;
  }
  if (!checkResultsFile(file, m.layout)) {
    showNotice("Файл kvtfio.dat повреждён !"_cp866);
    return;
  }
  const unsigned count = m.layout.count;

  // The list shows the names where they lie in the file, found by the one
  // walk over its records; the longest comes from where the records start.
  // Only a name too long for the box (which only another program can write)
  // is shown as a shortened copy, through a table of every name.
  const size_t* offsets = m.layout.nameOffsets.data();
  size_t longest = 0;
  for (unsigned i = 0; i < count; ++i) longest = std::max(longest, nameLength(file, m.layout, i));
  const char* bytes = reinterpret_cast<const char*>(file.data());
  ListItems items(bytes, offsets);
  m.shortened.clear();
  if (longest > kShownNameLength) {
    m.names.resize(count);
    for (unsigned i = 0; i < count; ++i) {
      m.names[i] = bytes + offsets[i];
      if (nameLength(file, m.layout, i) > kShownNameLength)
        m.names[i] = m.shortened.emplace_back(m.names[i], kShownNameLength).c_str();
    }
    items = ListItems(m.names.data());
    longest = kShownNameLength;
  }

  int chosen = listPicker(items, static_cast<int>(count),
                          {.left = kListLeft,
                           .top = 6,
                           .bottom = 20,
                           .normalAttr = 0x70,
                           .selectedAttr = 0x30,
                           .frameAttr = 0x70,
                           .flags = kBoxShadow,
                           .width = static_cast<int>(longest),
                           .startsWith = nameStartsWith});
  // Esc, F1 and a refused box pick nothing.
  if (chosen < 1) return;

  ResultRecord record = recordAt(file, m.layout.nameOffsets[chosen - 1]);
  CurrentTest.personName = std::string(record.name);
  CurrentTest.scores = record.scores;
  // The report of a restored result prints its date and sex, so they come
  // with it, not from an earlier entry.
  CurrentTest.sex = record.sex;
  CurrentTest.testDate = Date{record.year, record.day, record.month};
  CurrentTest.status = ResultStatus::Loaded;
}
