/*
 * Asks whether to write or drop the unsaved result and turns the answer into a guard code, so that
 * callers go on only once the result is settled.
 */
#include "store/unsaved_results_guard.h"

#include "model/recovery_file.h"
#include "model/test_record.h"
#include "platform/text/cp866.h"
#include "store/save_current_result.h"
#include "tui/question_box.h"

namespace {
const char* const kGuardLines[] = {"       В Н И М А Н И Е !"_cp866,
                                   "Текущая информация не сохранена"_cp866};
const char* const kGuardItems[] = {"Не записывать"_cp866, "  Записать  "_cp866};
// Answers count from 1 in the order of kGuardItems; 0 is Esc.
enum { kDrop = 1, kWrite = 2 };
}  // namespace

int confirmUnsavedResults() {
  int choice = askQuestionBox({.left = 23,
                               .top = 10,
                               .right = 57,
                               .bottom = 15,
                               .lines = kGuardLines,
                               .lineCount = 2,
                               .answers = kGuardItems,
                               .answerCount = 2,
                               .barColumn = 2});

  if (choice == 0) return kGuardCancelled;
  // A successful write settles the result inside saveCurrentResult, so only the drop below settles
  // it here.
  if (choice == kWrite) return saveCurrentResult() ? kGuardGoOn : kGuardSaveFailed;
  settleUnsavedResult();  // Не записывать, and F1 likewise
  return kGuardGoOn;
}
