#include "results/interpretation_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "model/questionnaire.h"
#include "model/scoring.h"
#include "model/test_record.h"
#include "platform/desktop/desktop_start.h"
#include "platform/files/posix_file.h"
#include "platform/files/program_folder.h"
#include "platform/files/system_error_text.h"
#include "platform/text/cp866.h"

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

std::vector<std::string> interpretationFilePlaces() {
  std::vector<std::string> places = {kInterpretationFileName};
  if (std::filesystem::path source = buildTreeDataFolder(); !source.empty())
    places.push_back((source / kInterpretationFileName).string());
  if (std::string installed = shippedDataFolder(); !installed.empty())
    places.push_back(installed + "/" + kInterpretationFileName);
  return places;
}

// The first place that has the file; a file that is there but cannot be
// read is said, not passed over for another.
std::optional<std::vector<char>> readInterpretationFile(std::string* why, std::string* path) {
  const std::vector<std::string> places = interpretationFilePlaces();
  for (const std::string& place : places) {
    Fd fd = openRegularFile(AT_FDCWD, place.c_str());
    if (!fd.ok() && errno == ENOENT) continue;
    std::vector<uint8_t> bytes;
    if (fd.ok() && readWhole(fd.get(), bytes, kInterpretationMaxBytes)) {
      if (path) *path = place;
      return std::vector<char>(bytes.begin(), bytes.end());
    }
    if (why)
      *why = "файл толкований " + place + " не читается: " +
             (errno == EINVAL ? std::string("это не обычный файл") : systemErrorText(errno));
    return std::nullopt;
  }
  if (why) {
    *why = std::string("нет файла толкований ") + kInterpretationFileName + " ни в текущей папке";
    for (size_t i = 1; i < places.size(); ++i)
      *why += ", ни в " + std::filesystem::path(places[i]).parent_path().string();
  }
  return std::nullopt;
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

int16_t loadInterpretation(std::string* why) {
  std::string path;
  std::optional<std::vector<char>> block = readInterpretationFile(why, &path);
  if (!block) return 0;
  const int16_t lines = takeInterpretation(std::move(*block));
  if (lines == 0 && why) {
    *why = "в файле толкований " + path + " нет ни одной строки";
    // takeInterpretation has found the leading scale: the first at the highest score.
    if (CurrentTest.status != ResultStatus::None)
      for (int s = 0; s < kScaleCount; ++s)
        if (CurrentTest.scores[s] == CurrentTest.maxScore) {
          *why += " для шкалы " + cp866ToUtf8(scaleNames[s]);
          break;
        }
  }
  return lines;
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
