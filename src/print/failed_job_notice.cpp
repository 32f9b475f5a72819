#include "print/failed_job_notice.h"

#include <array>
#include <string>

#include "platform/graphics/framebuffer.h"
#include "platform/keyboard/keyboard.h"
#include "platform/screen/console.h"
#include "platform/text/cp866.h"
#include "tui/notice_box.h"

namespace {

// The longest line a notice box holds on the 80-column screen.
constexpr size_t kLineMax = 72;
const std::string kLead = "Не напечатано: "_cp866;

// "Не напечатано: DEST - CAUSE", the destination shortened from the left to fit.
std::string noticeLine(const PrintFailure& f) {
  std::string cause = f.cause.substr(0, kLineMax - kLead.size() - 8);
  std::string dest = f.destination;
  size_t room = kLineMax - kLead.size() - 3 - cause.size();
  if (dest.size() > room) dest = "..." + dest.substr(dest.size() - (room - 3));
  return kLead + dest + " - " + cause;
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
  showNotice(noticeLine(f).c_str());
}

bool printJobWentOut() {
  closePrintJob();
  auto f = takePrintFailure();
  if (!f) return true;
  showFailedJob(*f);
  return false;
}

void sayLateFailedJobs() {
  addKeyWaitListener(sayAtKeyWait);
}
