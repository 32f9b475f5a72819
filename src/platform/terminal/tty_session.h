#pragma once
// The controlling terminal taken over for the program: raw mode on /dev/tty,
// the alternate screen, autowrap and the cursor off. The terminal is given
// back on every way out: the destructor, exit(), every signal whose default
// ends the process (restored from the handler, then a crash handler that was
// there before, then the signal's own action), and a stop with Ctrl+Z (given
// back, then taken again on SIGCONT; where the stop cannot happen, the key
// changes nothing). SIGXFSZ only makes the write past the limit fail.
// Closing the session puts back the handlers it replaced where its own are
// still in place. Only one session exists at a time.

#include <memory>
#include <string>
#include <string_view>

class TtySession {
 public:
  // resetCursorShape: give the terminal its default cursor shape back, where
  // the shape was changed. nullptr and a message when there is no terminal.
  static std::unique_ptr<TtySession> open(bool resetCursorShape, std::string& error);
  ~TtySession();
  TtySession(const TtySession&) = delete;
  TtySession& operator=(const TtySession&) = delete;

  int fd() const { return fd_; }
  // Readable when the terminal has to be drawn afresh: it was resized, or the
  // program came back from a stop.
  int wakeFd() const { return wakeRead_; }
  // Empties wakeFd(); true when something had happened.
  bool takeWakeups();

  // Writes all of bytes, through interruptions and partial writes.
  void write(std::string_view bytes);
  // The window size, 0 where the terminal does not tell.
  void size(int& cols, int& rows) const;
  // One cell's size in pixels, 0 where the terminal does not tell.
  void cellPixels(int& width, int& height) const;

 private:
  TtySession(int fd, int wakeRead) : fd_(fd), wakeRead_(wakeRead) {}
  int fd_;
  int wakeRead_;
};
