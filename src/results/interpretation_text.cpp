#include "results/interpretation_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "model/scoring.h"
#include "model/test_record.h"
#include "platform/desktop/desktop_start.h"
#include "platform/files/posix_file.h"

InterpretationText Interpretation{};

namespace {

constexpr char kSectionMark = '~';

// The next "~" after p, or the NUL at the end of the data.
size_t nextSectionMark(const std::vector<char>& text, size_t p) {
  const size_t end = text.size() - 1;
  while (p < end)
    if (text[++p] == kSectionMark) break;
  return p;
}

}  // namespace

// The current folder's file, or where the folder has none, the one installed
// with the program (a start from a terminal in the user's home folder finds
// it too).
std::optional<std::vector<char>> readInterpretationFile() {
  Fd fd = openRegularFile(AT_FDCWD, kInterpretationFileName);
  if (!fd.ok() && errno == ENOENT) {
    std::string installed = shippedDataFolder();
    if (!installed.empty())
      fd = openRegularFile(AT_FDCWD, (installed + "/" + kInterpretationFileName).c_str());
  }
  std::vector<uint8_t> bytes;
  if (!fd.ok() || !readWhole(fd.get(), bytes, kInterpretationMaxBytes)) return std::nullopt;
  return std::vector<char>(bytes.begin(), bytes.end());
}

std::vector<std::string> interpretationSectionLines(const std::vector<char>& file, int scale) {
  std::vector<char> text(file.begin(),
                         file.begin() + std::min<size_t>(file.size(), kInterpretationMaxBytes));
  text.push_back('\0');
  const size_t end = text.size() - 1;
  size_t p = 0;
  for (int s = 0; s < scale; ++s) p = nextSectionMark(text, p);
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = std::min(p + 1, end); i < end && text[i] != kSectionMark; ++i) {
    if (text[i] != '\r') {
      line += text[i];
      continue;
    }
    if (lines.size() == kInterpretationMaxLines) break;
    lines.push_back(std::move(line));
    line.clear();
    ++i;  // the LF, not looked at
  }
  return lines;
}

int16_t loadInterpretation() {
  std::optional<std::vector<char>> block = readInterpretationFile();
  if (!block) return 0;
  return takeInterpretation(std::move(*block));
}

int16_t takeInterpretation(std::vector<char> bytes) {
  if (bytes.size() > static_cast<size_t>(kInterpretationMaxBytes))
    bytes.resize(kInterpretationMaxBytes);
  bytes.push_back('\0');
  Interpretation.buffer = std::move(bytes);
  std::vector<char>& text = *Interpretation.buffer;
  const size_t end = text.size() - 1;  // the NUL
  const bool wholeFile = CurrentTest.status == ResultStatus::None;

  // p ends on the "~" that opens the section of the leading scale.
  size_t p = 0;
  if (wholeFile) {
    CurrentTest.maxScore = 0;
  } else {
    findScoreExtremes();
    for (int s = 0; s < kScaleCount && CurrentTest.scores[s] < CurrentTest.maxScore; ++s)
      p = nextSectionMark(text, p);
  }

  // The opening mark is never text. Past the end (a missing section) the
  // text is empty and starts on the NUL.
  size_t i = std::min(p + 1, end);
  int16_t count = 0;
  Interpretation.lineTable[0] = &text[i];
  for (; i < end; ++i) {
    if (text[i] == '\r') {
      // A table full of lines: the rest lies outside the format.
      if (count == kInterpretationMaxLines) break;
      text[i] = '\0';
      ++count;
      Interpretation.lineTable[count] = &text[std::min(i + 2, end)];
      ++i;  // the LF, not looked at
    } else if (text[i] == kSectionMark) {
      if (!wholeFile) break;
      text[i] = ' ';
    }
  }
  return count;
}

void releaseInterpretation() {
  Interpretation.buffer.reset();
}
