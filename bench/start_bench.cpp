// What a terminal session costs to start: the program to its main menu
// beside dialog's and whiptail's menus of the same seven items, each started
// kStarts times under a pseudo-terminal (xterm-256color, truecolor) that
// answers the device attributes as a terminal without images does, and
// again under one that answers nothing, the programs taking turns so that
// the machine's drift falls on all alike.
//
// Per program, the median of its starts:
//   start_ms       from the start to the last byte of the first full frame
//                  (what is written until the output is quiet for kQuiet,
//                  or for 600 ms on the terminal that answers nothing)
//   peak_kb        the most memory it has held, at its first screen (VmHWM)
//   libraries      the shared libraries it has mapped at its first screen
//   unneeded       those of them a terminal session has no use for: the
//                  window's, sound, page layout, printing, TLS, glib
// and the program's start and memory over dialog's.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "menu_peers.h"
#include "pty_session.h"

#ifndef VECTORIUM_PROGRAM
#define VECTORIUM_PROGRAM "vectorium"
#endif

namespace {

constexpr int kStarts = 21;
constexpr std::chrono::milliseconds kQuiet(100);

const char* const kUnneeded[] = {"libSDL2",
                                 "libX11",
                                 "libwayland",
                                 "libpulse",
                                 "libasound",
                                 "libcairo",
                                 "libpango",
                                 "libfontconfig",
                                 "libcups",
                                 "libgnutls",
                                 "libglib",
                                 "libchafa",
                                 "libFLAC",
                                 "libvorbis",
                                 "libopus",
                                 "libmpg123",
                                 "libkrb5",
                                 "vectorium-window",
                                 "vectorium-page-printer"};

struct Program {
  const char* name;
  std::vector<std::string> argv;
};

struct Sample {
  double startMs = 0, peakKb = 0, libraries = 0, unneeded = 0;
};

// A number after `field` in /proc/PID/status, in kB.
double statusKb(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(field)) return std::stod(line.substr(field.size()));
  return -1;
}

// The shared objects mapped, by path.
std::set<std::string> mappedLibraries(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> paths;
  for (std::string line; std::getline(in, line);) {
    size_t slash = line.find('/');
    if (slash != std::string::npos && line.find(".so", slash) != std::string::npos)
      paths.insert(line.substr(slash));
  }
  return paths;
}

// The terminals the programs start on. On one that answers nothing, the
// frame is taken as whole only after a silence longer than any wait for an
// answer, so that such a wait counts in start_ms.
struct Terminal {
  const char* name;
  bool answers;
  std::chrono::milliseconds quiet;
};
const Terminal kTerminals[] = {{"a terminal that answers", true, kQuiet},
                               {"a terminal that answers nothing", false, kQuiet * 6}};

bool startOnce(const Program& program, const Terminal& terminal, Sample& s, std::string& error) {
  std::string pattern = (std::filesystem::temp_directory_path() / "start-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return error = "no temporary folder", false;
  bool ok = false;
  {
    PtySession session(program.argv, terminalEnvironment(pattern, "truecolor"), pattern);
    if (!terminal.answers) session.answerNothing();
    if (!session.started()) {
      error = "cannot start " + std::string(program.name);
    } else if (session.readUntilQuiet(terminal.quiet).empty()) {
      error = std::string(program.name) + " drew nothing";
    } else {
      s.startMs =
          std::chrono::duration<double, std::milli>(session.lastOutputAt() - session.startedAt())
              .count();
      s.peakKb = statusKb(session.pid(), "VmHWM:");
      std::set<std::string> libraries = mappedLibraries(session.pid());
      s.libraries = static_cast<double>(libraries.size());
      s.unneeded = 0;
      for (const std::string& path : libraries)
        for (const char* name : kUnneeded)
          if (std::filesystem::path(path).filename().string().starts_with(name)) ++s.unneeded;
      ok = true;
    }
    session.type("\x1b");
  }
  std::error_code ec;
  std::filesystem::remove_all(pattern, ec);
  return ok;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

// start_bench [PROGRAM]: the built program unless another is named, such as
// an earlier build to compare with.
int main(int argc, char** argv) {
  std::vector<Program> programs = {{"vectorium", {argc > 1 ? argv[1] : VECTORIUM_PROGRAM}}};
  for (const char* peer : {"dialog", "whiptail"}) {
    std::string path = findProgram(peer);
    if (path.empty())
      std::printf("%s is not installed: left out\n", peer);
    else
      programs.push_back({peer, peerMenu(path.c_str())});
  }
  for (const Terminal& terminal : kTerminals) {
    std::vector<std::vector<Sample>> samples(programs.size());
    for (int round = 0; round < kStarts; ++round)
      for (size_t p = 0; p < programs.size(); ++p) {
        Sample s;
        std::string error;
        if (!startOnce(programs[p], terminal, s, error)) {
          std::fprintf(stderr, "start_bench: %s\n", error.c_str());
          return 1;
        }
        samples[p].push_back(s);
      }

    std::printf("On %s: %d starts each, medians\n\n%-12s %10s %10s %10s %10s\n", terminal.name,
                kStarts, "program", "start_ms", "peak_kb", "libraries", "unneeded");
    std::vector<Sample> medians;
    for (size_t p = 0; p < programs.size(); ++p) {
      auto field = [&](double Sample::*f) {
        std::vector<double> v;
        for (const Sample& s : samples[p]) v.push_back(s.*f);
        return median(v);
      };
      medians.push_back({field(&Sample::startMs), field(&Sample::peakKb), field(&Sample::libraries),
                         field(&Sample::unneeded)});
      const Sample& m = medians.back();
      std::printf("%-12s %10.2f %10.0f %10.0f %10.0f\n", programs[p].name, m.startMs, m.peakKb,
                  m.libraries, m.unneeded);
    }
    for (size_t p = 1; p < programs.size(); ++p)
      std::printf("\nvectorium over %s: start %.2fx, peak memory %.2fx", programs[p].name,
                  medians[0].startMs / medians[p].startMs, medians[0].peakKb / medians[p].peakKb);
    std::printf("\n\n");
  }
}
