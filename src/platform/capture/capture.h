#pragma once
// --capture: each screen a host shows is also kept as files, so a
// run can be checked afterwards. NNNN.txt holds the characters (25 lines of
// 80, UTF-8), NNNN.attr the attributes (25 lines of 80 two-digit hex numbers),
// NNNN.png a graphics screen (640x480 in the 16 colours).

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "platform/files/posix_file.h"
#include "platform/graphics/framebuffer.h"
#include "platform/screen/screen.h"

std::string captureText(const TextScreen& screen);
std::string captureAttributes(const TextScreen& screen);

class ScreenCapture {
 public:
  // Creates dir when missing; nullptr and a message (Russian, UTF-8) when it
  // cannot be written or holds anything but the captures of an earlier run,
  // whose numbering goes on.
  static std::unique_ptr<ScreenCapture> open(const std::string& dir, std::string& error);

  // Writes the screen as the next pair of files, numbered from 0001, unless
  // its cells are those of the last pair written. Each file is made new:
  // nothing under its name (a link, a FIFO, a file put there since) is
  // opened or replaced. A failure later on is not worth stopping the program
  // for: it leaves the capture incomplete.
  void record(const TextScreen& screen);
  // Writes the graphics screen as the next NNNN.png, unless it has not
  // changed since the last one written.
  void recordGraphics(const Framebuffer& fb);

  int written() const { return written_; }

 private:
  ScreenCapture(Fd dir, int earlier) : dir_(std::move(dir)), next_(earlier + 1) {}

  // Writes the files of the next number, one content for each suffix; a
  // number whose name something has taken since is passed over.
  bool writeNext(std::initializer_list<std::pair<const char*, std::string>> files);

  Fd dir_;
  int next_;  // after the highest number an earlier run wrote
  int written_ = 0;
  bool haveLast_ = false;
  TextScreen last_{};
  bool haveLastGraphics_ = false;
  uint64_t lastGraphicsChanges_ = 0;
};
