#include "platform/page_printer/pdf_folder_sink.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/files/system_error_text.h"
#include "platform/page_printer/pdf_file.h"
#include "platform/text/utf8.h"

namespace {
// Numbers tried past one already taken before the job is given up.
constexpr unsigned kNameTries = 1000;

// Why the folder of the PDF files cannot be made, after error err.
std::string folderCause(const std::filesystem::path& dir, int err) {
  struct stat st;
  if (::lstat(dir.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::stat(dir.c_str(), &st) != 0)
    return "символическая ссылка ведёт туда, чего нет";
  if (::stat(dir.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) return "это не папка";
  return systemErrorText(err);
}

std::string fileName(const std::tm& t, unsigned sequence) {
  char name[64];
  std::snprintf(name, sizeof name, "vectorium-%04d%02d%02d-%02d%02d%02d-%03u.pdf", t.tm_year + 1900,
                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, sequence);
  return name;
}
// The most characters of a name that go into a file name: every name the
// program takes fits, and a damaged file's long one still leaves room.
constexpr size_t kNameChars = 80;

// Characters of a name kept in a file name: letters and digits of any
// script, and the hyphen of a double name.
bool keptInName(char32_t c) {
  return c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c < 0x2000);
}

// "25.12.2026" as "2026-12-25"; a date the calendar lacks as stored, its
// dots as hyphens.
std::string fileDate(const std::string& date) {
  if (date.size() == 10 && date[2] == '.' && date[5] == '.')
    return date.substr(6) + "-" + date.substr(3, 2) + "-" + date.substr(0, 2);
  std::string out = date;
  for (char& c : out)
    if (c == '.') c = '-';
  return out;
}

}  // namespace

std::string reportFileStem(const PrintedReport& report) {
  std::string name;
  bool gap = false;
  size_t chars = 0;
  for (char32_t c : utf8ToU32(report.personName)) {
    if (!keptInName(c)) {
      gap = !name.empty();
      continue;
    }
    if (++chars > kNameChars) break;
    if (gap) name += '_';
    gap = false;
    appendUtf8(name, c);
  }
  // No hidden file and nothing a command would take for an option.
  while (name.starts_with('-')) name.erase(0, 1);
  if (name.empty()) name = "без_имени";
  return name + "_" + fileDate(report.testDate);
}

bool PdfFolderSink::deliver(const std::string& pdf, const std::string&, const PrintedReport* report,
                            std::string& cause) {
  std::filesystem::path dir = folder_.empty() ? "." : folder_;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    cause = folderCause(dir, ec.value());
    return false;
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  for (unsigned tries = 0; tries < kNameTries; ++tries) {
    int err = 0;
    std::string name;
    if (!report)
      name = fileName(local, ++sequence_);
    else
      name = reportFileStem(*report) + (tries == 0 ? "" : "-" + std::to_string(tries + 1)) + ".pdf";
    const std::string path = (dir / name).string();
    if (writeNewFile(path, pdf, err)) {
      reportPrintedTo(path);
      return true;
    }
    if (err != EEXIST) {
      cause = systemErrorText(err);
      return false;
    }
  }
  cause = "в папке нет свободного имени для файла";
  return false;
}
