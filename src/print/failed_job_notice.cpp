#include "print/failed_job_notice.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/graphics/framebuffer.h"
#include "platform/keyboard/keyboard.h"
#include "platform/screen/console.h"
#include "platform/text/cp866.h"
#include "print/job_hand_on.h"
#include "print/shown_end.h"
#include "tui/notice_box.h"

namespace {

// The longest line a notice box holds on the 80-column screen, and the most
// lines it takes above the hint row.
constexpr size_t kLineMax = 72;
constexpr size_t kLinesMax = 6;
const std::string kLead = "Не напечатано: "_cp866;
const std::string kHeldLead = "Печать отложена: "_cp866;

// "Не напечатано: DEST - CAUSE" ("Печать отложена:" for a held job), the destination shortened from
// the left to fit the first line; a longer cause goes on in further lines, broken at spaces.
std::string noticeText(const PrintFailure& f) {
  const std::string& lead = f.held ? kHeldLead : kLead;
  const std::string whole =
      lead + shownEnd(f.destination, kLineMax - lead.size() - 2) + " - " + f.cause;
  std::string text;
  for (size_t lines = 1, at = 0;; ++lines) {  // at: where the line starts
    size_t end = std::min(whole.size(), at + kLineMax);
    if (end < whole.size()) {
      const size_t space = whole.rfind(' ', end);
      if (space != std::string::npos && space > at) end = space;
    }
    text.append(whole, at, end - at);
    at = whole.find_first_not_of(' ', end);
    if (at == std::string::npos) break;
    if (lines == kLinesMax) {
      text.replace(text.size() - std::min<size_t>(3, text.size()), 3, "...");
      break;
    }
    text += '\n';
  }
  return text;
}

bool saying = false;

void sayAtKeyWait() {
  if (saying || framebuffer().active) return;
  auto f = takePrintFailure();
  if (!f) return;
  struct Saying {
    Saying() { saying = true; }
    ~Saying() { saying = false; }
  } guard;  // also when the wait ends the program's loop
  TextInfo info;
  gettextinfo(&info);
  std::array<uint8_t, 80 * 25 * 2> screen;
  gettext(1, 1, 80, 25, screen.data());
  window(1, 1, 80, 25);
  showFailedJob(*f);
  puttext(1, 1, 80, 25, screen.data());
  window(info.winLeft, info.winTop, info.winRight, info.winBottom);
  textattr(info.attribute);
  gotoxy(info.curX, info.curY);
}

}  // namespace

void showFailedJob(const PrintFailure& f) {
  showNotice(noticeText(f).c_str());
}

bool printJobWentOut() {
  closePrintJob();
  if (!waitForJobHandedOn()) return false;  // given up: nothing more to say
  auto f = takePrintFailure();
  if (!f) return true;
  showFailedJob(*f);
  return f->held;  // a held job is at its destination
}

void sayLateFailedJobs() {
  addKeyWaitListener(sayAtKeyWait);
}
