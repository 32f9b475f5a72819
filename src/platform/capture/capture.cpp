/*
 * Keeps shown screens as numbered files in one folder that is held open by descriptor. Opening
 * creates the folder, refuses it when an entry is not an earlier capture, and starts numbering
 * after the highest number found. A recording call first compares the screen with the last one
 * kept, then encodes it in memory and passes the contents to a writer that puts one screen's files
 * under one number. Text and graphics recordings reset each other's memory, so going back to an
 * unchanged screen captures it again.
 */
#include "platform/capture/capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/capture/png_capture.h"
#include "platform/files/system_error_text.h"
#include "platform/files/unnamed_file.h"
#include "platform/text/cp866.h"
#include "platform/text/utf8.h"

std::string captureText(const TextScreen& screen) {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col)
      appendUtf8(out, kCp866ToUnicode[screen.charAt(col, row)]);
    out += '\n';
  }
  return out;
}

std::string captureAttributes(const TextScreen& screen) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Two hex digits a cell and a newline a row: 25 * 161 = 4025 bytes, so the appends below never
  // reallocate.
  out.reserve(kScreenRows * (kScreenCols * 2 + 1));
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      uint8_t a = screen.attrAt(col, row);
      out += kHex[a >> 4];
      out += kHex[a & 0x0F];
    }
    out += '\n';
  }
  return out;
}

namespace {

// The number of an earlier run's capture file, NNNN.txt, NNNN.attr or
// NNNN.png; 0 for any other name.
int captureNumber(const std::string& name) {
  const size_t dot = name.find('.');
  // The first non-digit must be the first dot, so only digits stand before it; fewer than four
  // cannot come from the %04d that writeNext uses.
  if (dot < 4 || dot == std::string::npos || name.find_first_not_of("0123456789") != dot) return 0;
  const std::string kind = name.substr(dot);
  if (kind != ".txt" && kind != ".attr" && kind != ".png") return 0;
  // Six digits at most keep stoi within int. 0012.png gives 12, while 0000.txt gives 0 and so
  // counts as a foreign file, since numbering starts at 1.
  return dot > 6 ? 0 : std::stoi(name.substr(0, dot));
}

}  // namespace

std::unique_ptr<ScreenCapture> ScreenCapture::open(const std::string& dir, std::string& error) {
  const std::string place = "папка снимков экрана " + dir;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  Fd folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.ok()) {
    // An error from creating the folder comes before open's errno as the earlier cause. EEXIST
    // would tell the user only that the name exists, so it is worded as not being a folder.
    const int cause = ec ? ec.value() : errno;
    error = "не создать папку снимков экрана " + dir + ": " +
            systemErrorText(cause == EEXIST ? ENOTDIR : cause);
    return nullptr;
  }
  if (faccessat(folder.get(), ".", W_OK | X_OK, 0) != 0) {
    error = place + ": в неё нельзя писать (" + systemErrorText(errno) + ")";
    return nullptr;
  }
  // Only the screens of an earlier run may be there: the capture goes on
  // after them, and never writes among a folder's other files.
  int earlier = 0;
  for (const std::string& name : entryNames(folder.get())) {
    const int number = captureNumber(name);
    if (number == 0) {
      error = place + ": в ней есть другие файлы (" + name +
              "); нужна пустая папка или папка прежних снимков";
      return nullptr;
    }
    earlier = std::max(earlier, number);
  }
  return std::unique_ptr<ScreenCapture>(new ScreenCapture(std::move(folder), earlier));
}

bool ScreenCapture::writeNext(std::initializer_list<std::pair<const char*, std::string>> files) {
  constexpr int kTakenNumbersPassed = 16;
  for (int attempt = 0; attempt < kTakenNumbersPassed; ++attempt) {
    char base[16];
    std::snprintf(base, sizeof base, "%04d", next_++);
    bool written = true;
    for (const auto& [suffix, content] : files) {
      const std::string name = std::string(base) + suffix;
      // The && stops at the first failure, so no later file is tried and errno still belongs to
      // the failed one when it is tested below.
      written = written &&
                writeNewFile(dir_.get(), name.c_str(),
                             {reinterpret_cast<const uint8_t*>(content.data()), content.size()},
                             newFileMode(0644));
    }
    if (written) {
      ++written_;
      return true;
    }
    // Only a taken name is worth another try, as next_ has already moved on to the next number;
    // other errors end the attempt.
    if (errno != EEXIST) return false;
  }
  return false;
}

void ScreenCapture::record(const TextScreen& screen) {
  if (haveLast_ && screen.memory == last_.memory) return;
  // Remembered before the write and whatever its outcome, so a screen that failed to be written is
  // not tried again while it stays unchanged.
  last_ = screen;
  haveLast_ = true;
  haveLastGraphics_ = false;
  writeNext({{".txt", captureText(screen)}, {".attr", captureAttributes(screen)}});
}

void ScreenCapture::recordGraphics(const Framebuffer& fb) {
  if (haveLastGraphics_ && fb.changes == lastGraphicsChanges_) return;
  haveLastGraphics_ = true;
  lastGraphicsChanges_ = fb.changes;
  haveLast_ = false;  // the text screen after it is a new screen again
  const std::string png = framebufferPng(fb);
  if (!png.empty()) writeNext({{".png", png}});
}
