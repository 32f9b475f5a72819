// vectorium-prn2pdf: a printer stream already captured (lpt1.prn, with any
// number of jobs appended) as the PDF pages an 8-pin ESC/P printer would
// print from it, each of the program's jobs from a new sheet.

#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/prn2pdf/captured_jobs.h"
#include "platform/files/output_target.h"
#include "platform/files/posix_file.h"
#include "platform/files/system_error_text.h"
#include "platform/page_printer/escp_renderer.h"
#include "platform/page_printer/pdf_file.h"
#include "platform/page_printer/pdf_writer.h"
#include "platform/text/message_language.h"
#include "version.h"

namespace {

// The Russian text comes first and the English second. Both spell out the exit codes that
// usageError and failure return, so a change to either must be made in all of these places.
const HelpText kUsage = {
    "Использование: vectorium-prn2pdf [--paper a4|letter] [--force] ВХОД ВЫХОД.pdf\n"
    "Переводит поток принтера (например, lpt1.prn) в PDF: страницы выглядят так,\n"
    "как их напечатал бы 8-игольчатый матричный принтер ESC/P, и каждое задание\n"
    "печати программы начинается с нового листа. ВХОД \"-\" - стандартный ввод.\n"
    "\n"
    "Параметры:\n"
    "  --paper a4|letter  формат листа (по умолчанию a4)\n"
    "  -f, --force        записать поверх существующего файла ВЫХОД.pdf\n"
    "  -h, --help         эта справка\n"
    "  -V, --version      версия\n"
    "\n"
    "ВЫХОД.pdf - обычный файл или новое имя, но не сам ВХОД.\n"
    "Код выхода: 0 - PDF записан; 1 - вход не читается, PDF не записан или вход\n"
    "обрезан на пределе; 2 - неверный вызов.\n"
    "Подробнее: man vectorium-prn2pdf\n",

    "Usage: vectorium-prn2pdf [--paper a4|letter] [--force] INPUT OUTPUT.pdf\n"
    "Lays out a printer stream (such as lpt1.prn) as a PDF: the pages look as an\n"
    "8-pin ESC/P dot-matrix printer would print them, and each of the program's\n"
    "print jobs starts on a new sheet. An INPUT of \"-\" is the standard input.\n"
    "\n"
    "Options:\n"
    "  --paper a4|letter  the sheet (a4 unless told)\n"
    "  -f, --force        write over an existing OUTPUT.pdf\n"
    "  -h, --help         show this help and exit\n"
    "  -V, --version      show the version and exit\n"
    "\n"
    "OUTPUT.pdf is a regular file or a new name, never the INPUT itself.\n"
    "Exit status: 0 the PDF is written; 1 the input cannot be read, the PDF cannot\n"
    "be written or the input was cut at a limit; 2 a wrong call.\n"
    "More: man vectorium-prn2pdf\n",
};

// For a wrong call: the message and then the whole help go to stderr, with exit code 2. Problems
// met while working go through failure instead, which leaves the help out and gives 1.
int usageError(const std::string& message) {
  std::fprintf(stderr, "vectorium-prn2pdf: %s\n\n%s", message.c_str(),
               englishWanted() ? kUsage.english : kUsage.russian);
  return 2;
}

int failure(const std::string& message) {
  std::fprintf(stderr, "vectorium-prn2pdf: %s\n", message.c_str());
  return 1;
}

// The most of a stream that is read: more than a thousand pages of the
// program's jobs, and a bound on what an endless input (a device, a pipe
// that never ends) can take.
constexpr size_t kMaxStreamBytes = 32u << 20;

// Up to kMaxStreamBytes of the input; cutShort when it goes on past them.
bool readInput(const std::string& path, std::vector<uint8_t>& bytes, bool& cutShort, int& err) {
  FILE* f = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (!f) {
    err = errno;
    return false;
  }
  uint8_t buffer[65536];
  size_t n;
  cutShort = false;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    // Needs bytes to hold no more than the limit on entry, or the subtraction would wrap. The
    // limit equals 512 full buffers: a stream of exactly that size leaves room 0, the next fread
    // returns 0 and nothing counts as cut, while a single byte more sets cutShort.
    size_t room = kMaxStreamBytes - bytes.size();
    bytes.insert(bytes.end(), buffer, buffer + std::min(n, room));
    if (n > room) {
      cutShort = true;
      break;
    }
  }
  // A stream stopped at the limit counts as read, so its first part is still laid out. Otherwise
  // fread's 0 may mean the end or an error, and ferror tells which.
  bool ok = cutShort || !std::ferror(f);
  // EIO stands in when the stream failed without setting errno, so a failure is not reported with
  // code 0.
  err = ok ? 0 : errno ? errno : EIO;
  if (f != stdin) std::fclose(f);
  return ok;
}

}  // namespace

// Everything that can be refused cheaply, the options, the operands and the output name, is
// checked before any input is read. The PDF is built whole in memory and written last, so a
// failure in reading or layout leaves the output untouched.
int main(int argc, char** argv) {
  Paper paper = Paper::A4;
  bool force = false;
  const option options[] = {{"paper", required_argument, nullptr, 'p'},
                            {"force", no_argument, nullptr, 'f'},
                            {"help", no_argument, nullptr, 'h'},
                            {"version", no_argument, nullptr, 'V'},
                            {nullptr, 0, nullptr, 0}};
  // Silences getopt's own messages; usageError words them instead.
  opterr = 0;
  for (int c; (c = getopt_long(argc, argv, "fhV", options, nullptr)) != -1;) {
    switch (c) {
      case 'p': {
        auto p = parsePaper(optarg);
        if (!p) return usageError(std::string("неизвестный формат листа: ") + optarg);
        paper = *p;
        break;
      }
      case 'f':
        force = true;
        break;
      case 'h':
        printHelpText(kUsage);
        return 0;
      case 'V':
        std::puts("vectorium-prn2pdf " VECTORIUM_VERSION);
        return 0;
      default:
        // The option string has no leading ':', so a missing value arrives as '?' just like an
        // unknown option. For a long option optopt then holds its val, here 'p' for --paper.
        if (optopt == 'p') return usageError("--paper: нужен формат листа, a4 или letter");
        return usageError(std::string("неизвестный параметр ") + argv[optind - 1]);
    }
  }
  if (argc - optind != 2) return usageError("нужны два имени: входной поток и PDF-файл");
  std::string in = argv[optind], out = argv[optind + 1];
  // Said before the input is read, which may take a while.
  std::vector<FileIdentity> inputs;
  // Descriptor 0 is looked up for "-", so a file redirected into standard input is also recognised
  // if it is named as the output. An input that cannot be identified is left out here, and
  // readInput reports it if it cannot be opened.
  if (auto input = in == "-" ? identityOf(0) : identityOf(in)) inputs.push_back(*input);
  mode_t mode = newFileMode();
  if (auto refusal = outputRefusal(out, inputs, force, mode)) return failure(*refusal);

  std::vector<uint8_t> stream;
  bool streamCut = false;
  int err = 0;
  if (!readInput(in, stream, streamCut, err)) return failure(in + ": " + systemErrorText(err));
  // Each job from a fresh sheet and the printer's state at power-on.
  RenderedJob job = renderEscpJobs(capturedJobs(stream), paper);
  // Worked out from the constant so the messages follow it: 32u << 20 shifted back gives 32.
  const std::string readPart = std::to_string(kMaxStreamBytes >> 20) + " МБ";
  // No PDF is written without pages. When the stream was cut, the message speaks only for the part
  // that was read.
  if (job.pages.empty())
    return failure(in + (streamCut ? ": в первых " + readPart + " потока" : ": в потоке") +
                   " нет ничего, что легло бы на бумагу");
  std::string pdf, error;
  if (!writePdf(job.pages, paper, in == "-" ? "vectorium-prn2pdf" : in, pdf, error))
    return failure(error);
  // Without --force only a new file is accepted, and EEXIST here also covers a file that appeared
  // after outputRefusal had looked.
  if (!(force ? replaceWithFile(out, pdf, mode, err) : writeNewFile(out, pdf, err)))
    return failure(err == EEXIST ? out + " уже есть; чтобы записать поверх, добавьте --force"
                                 : out + ": " + systemErrorText(err));
  // From here on the PDF is already written. A cut still returns 1, so that a script does not take
  // a partial result for a whole one. The renderer's limits are reported first, and with both
  // kinds of cut only that message appears.
  if (job.cutShort && job.pages.size() >= kMaxPages)
    return failure("в потоке больше " + std::to_string(kMaxPages) + " страниц, записаны первые " +
                   std::to_string(kMaxPages));
  if (job.cutShort)
    return failure("в потоке слишком много знаков или картинок; записано страниц: " +
                   std::to_string(job.pages.size()));
  if (streamCut)
    return failure(in + ": поток длиннее " + readPart + ", записаны страницы его первых " +
                   readPart);
  return 0;
}
