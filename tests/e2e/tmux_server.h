#pragma once
// A private tmux server with one pane (80x25 unless told), for driving a program in a real
// terminal. Each server has its own socket in its own folder and clean
// environment, so tests can run side by side and the caller's terminal
// settings (TMUX, COLORTERM, TERM) cannot leak in. The server is killed when
// the object goes, on failure too.

#include <string>
#include <vector>

struct PaneSetup {
  std::string terminal;   // default-terminal, the pane's TERM
  std::string colorterm;  // the pane's COLORTERM; empty: unset
  std::string command;    // run by the shell in the pane
  int cols = 80, rows = 25;
  bool alternateScreen = true;  // off: the pane ignores the alternate screen
};

class TmuxServer {
 public:
  // The tmux program to use, or empty when there is none.
  static std::string program();

  // `folder` holds the socket and is the pane's working directory.
  TmuxServer(std::string tmux, std::string folder);
  ~TmuxServer();
  TmuxServer(const TmuxServer&) = delete;
  TmuxServer& operator=(const TmuxServer&) = delete;

  // Starts the server with the pane; false and a reason when that fails.
  bool start(const PaneSetup& setup, std::string& error);

  // Keys by tmux's names ("Right", "Escape", "C-a", "x").
  void sendKeys(const std::vector<std::string>& keys);
  // Text typed as it is.
  void sendText(const std::string& text);
  // Raw bytes, whatever they are.
  void sendBytes(const std::vector<unsigned char>& bytes);

  // Bytes written to the pane in one go, as a terminal delivers a long reply:
  // through a tmux buffer, unchanged.
  void pasteBytes(const std::string& bytes);

  // Closes the pane as closing a terminal window does: its program gets
  // SIGHUP and loses its terminal. With the only pane the server ends too.
  void killPane();

  // The pane's cells with their SGR codes, one line per row.
  std::string capture();
  // A tmux format evaluated for the pane, such as "#{cursor_flag}".
  std::string query(const std::string& format);
  // Makes the pane cols x rows, as a user resizing the window would.
  void resize(int cols, int rows);
  // From now on, everything the program writes is appended to the file,
  // whose name is given quoted for the shell.
  void logOutput(const std::string& path);

 private:
  std::vector<std::string> command(std::vector<std::string> args) const;
  std::string run(std::vector<std::string> args);

  std::string tmux_;
  std::string folder_;
  std::vector<std::string> env_;
  bool started_ = false;
  int serverPid_ = 0;
};
