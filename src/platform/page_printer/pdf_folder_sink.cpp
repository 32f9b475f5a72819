#include "platform/page_printer/pdf_folder_sink.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/files/system_error_text.h"
#include "platform/page_printer/pdf_file.h"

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
}  // namespace

bool PdfFolderSink::deliver(const std::string& pdf, const std::string&, std::string& cause) {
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
    if (writeNewFile((dir / fileName(local, ++sequence_)).string(), pdf, err)) return true;
    if (err != EEXIST) {
      cause = systemErrorText(err);
      return false;
    }
  }
  cause = "в папке нет свободного имени для файла";
  return false;
}
