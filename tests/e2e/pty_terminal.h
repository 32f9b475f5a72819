#pragma once
// The built program on a pseudo terminal of its own, with the test as the
// terminal: it reads every byte the program writes and answers as it
// chooses. The program is ended when the object goes.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

class PtyTerminal {
 public:
  // Starts argv[0] (a path) in dir with exactly env, on a terminal of
  // cols x rows whose window size in pixels is width x height (0: it does
  // not say). started() says whether it worked.
  PtyTerminal(const std::vector<std::string>& argv, const std::vector<std::string>& env,
              const std::string& dir, int cols, int rows, int width = 0, int height = 0);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  bool started() const { return pid_ > 0; }
  void type(const std::string& bytes);
  // A new size, in cells, as a terminal window resized; the program hears
  // of it by SIGWINCH.
  void resize(int cols, int rows);

  // Reads until done(all read so far) holds, or ten seconds pass; false then.
  bool readUntil(const std::function<bool(const std::string&)>& done);
  const std::string& output() const { return output_; }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  std::string output_;
};
