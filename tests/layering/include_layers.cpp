/*
 * Checks #include lines against the table kLayers and reports those that go against it.
 * readSourceTree loads the files; layeringFaults finds the table's folder for a file and for the
 * path it includes, then compares their ranks. Crossings between folders are collected on the way,
 * and a second pass over them finds pairs that include each other. Paths must be relative to the
 * source root and use '/', since folders are matched as text.
 */
#include "layering/include_layers.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

namespace {

struct Place {
  std::string folder;  // as named in the table
  int rank = -1;       // -1: a folder the table does not know
};

// The table's folder that holds a path, the longest match winning, so that
// "platform/terminal/x.h" belongs to the terminal host, not the platform.
Place placeOf(const std::string& dir) {
  Place best;
  size_t bestLength = 0;
  // bestLength alone cannot tell no match from a match on "", the root folder, whose length is
  // also 0.
  bool matched = false;
  for (const Layer& layer : kLayers) {
    for (const std::string& folder : layer.folders) {
      // The added slash keeps "platform/text" from claiming "platform/texture"; the empty folder
      // holds only files directly in the root.
      bool holds = folder.empty() ? dir.empty() : dir == folder || dir.starts_with(folder + "/");
      if (holds && (!matched || folder.size() > bestLength)) {
        best = {folder, layer.rank};
        bestLength = folder.size();
        matched = true;
      }
    }
  }
  return best;
}

std::string dirOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

// The quoted include on a line, or "" for any other line.
std::string includedPath(const std::string& line) {
  size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos || line.compare(start, 8, "#include") != 0) return "";
  // An include in angle brackets has no quote, so it gives "" and is not checked.
  size_t open = line.find('"', start);
  if (open == std::string::npos) return "";
  size_t close = line.find('"', open + 1);
  if (close == std::string::npos) return "";
  return line.substr(open + 1, close - open - 1);
}

}  // namespace

std::vector<std::string> layeringFaults(const std::vector<SourceFile>& files) {
  std::vector<std::string> faults;
  // Who includes whom across folders, with the first line that does it.
  std::map<std::pair<std::string, std::string>, std::string> crossings;
  for (const SourceFile& file : files) {
    Place from = placeOf(dirOf(file.path));
    if (from.rank < 0) {
      faults.push_back(file.path + ":1: folder " + dirOf(file.path) +
                       " is not in the table of layers");
      continue;
    }
    std::istringstream lines(file.text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
      std::string target = includedPath(line);
      // A bare name is the file's neighbour or a generated header.
      if (target.empty() || target.find('/') == std::string::npos) continue;
      Place to = placeOf(dirOf(target));
      std::string where = file.path + ":" + std::to_string(number) + ": ";
      if (to.rank < 0) {
        faults.push_back(where + "includes " + target + " from a folder not in the table");
      } else if (to.folder != from.folder) {
        // emplace leaves an existing entry alone, so the first line met for a pair is the one
        // kept.
        crossings.emplace(std::make_pair(from.folder, to.folder), where);
        // Equal ranks are a fault too: "print" and "survey" are both 9, so neither may include the
        // other. A host has rank 5, so "app" at 10 gets past this test and is stopped by the next;
        // "cli" at 11 passes both.
        if (to.rank >= from.rank)
          faults.push_back(where + from.folder + " includes " + target + " of " + to.folder +
                           ", which is not below it");
        else if (to.rank == kHostRank && from.rank != kEntryRank)
          faults.push_back(where + from.folder + " includes " + target +
                           ": only the entry points include a host");
      }
    }
  }
  std::set<std::pair<std::string, std::string>> reported;
  for (const auto& [pair, where] : crossings) {
    // One direction of such a pair is already reported above, since two ranks cannot each be below
    // the other; this adds a line naming both places.
    auto back = crossings.find({pair.second, pair.first});
    if (back == crossings.end() || reported.count({pair.second, pair.first})) continue;
    reported.insert(pair);
    // The stored place ends in ": ", and those two characters are cut from the second one.
    faults.push_back(where + pair.first + " and " + pair.second + " include each other (also " +
                     back->second.substr(0, back->second.size() - 2) + ")");
  }
  return faults;
}

std::vector<SourceFile> readSourceTree(const std::string& root) {
  namespace fs = std::filesystem;
  std::vector<SourceFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    files.push_back({fs::relative(entry.path(), root).generic_string(), text.str()});
  }
  return files;
}
