/*
 * Turns the command line into a ClassOptions and tells the caller how to go on: 0 to start, -1
 * once the help is printed, 2 for a wrong call whose reason has gone to stderr. Parsing stops at
 * the first bad option, and fields set before it stay set. Numbers and addresses are checked by
 * helpers that write their outputs only when the whole text passes. A field whose option is absent
 * keeps the caller's value, except the results path, which gets its default here.
 */
#include "cli/class/class_options.h"

#include <getopt.h>

#include <cstdio>
#include <cstdlib>

#include "model/results_file_format.h"
#include "platform/text/message_language.h"

namespace {

// The Russian text comes first, the English second. The defaults they quote are typed by hand, so
// a changed option or default has to be edited in both.
const HelpText kHelp = {
    "Использование: vectorium-class [--file ФАЙЛ] [--listen АДРЕС:ПОРТ] [--pupils N]\n"
    "                       [--codes ФАЙЛ] [--title ТЕКСТ] [--new]\n"
    "Тестирование класса: отдаёт страницу программы браузерам учеников и собирает\n"
    "их результаты в файл результатов этого компьютера. Каждому ученику — свой\n"
    "одноразовый код; консультант следит за классом на своей странице.\n"
    "\n"
    "  -f, --file ФАЙЛ      файл результатов (по умолчанию ./kvtfio.dat)\n"
    "  -l, --listen АДРЕС:ПОРТ  где ждать браузеры (по умолчанию все адреса, порт 8080;\n"
    "                       порт 0 — любой свободный)\n"
    "  -n, --pupils N       сколько кодов (по умолчанию 30)\n"
    "  -c, --codes ФАЙЛ     записать коды: ФАЙЛ.pdf — лист с полосками для разрезания\n"
    "                       (адрес, код и QR-код), иначе по коду в строке\n"
    "  -t, --title ТЕКСТ    название класса на полосках и странице консультанта\n"
    "      --new            начать новый сеанс (коды прежнего перестают действовать)\n"
    "  -h, --help           эта справка\n"
    "\n"
    "Сеанс (коды и что стало с каждым) хранится в файле ФАЙЛ.class рядом с файлом\n"
    "результатов: та же команда после сбоя или перезагрузки продолжает тот же сеанс.\n"
    "Ctrl+C останавливает сервер; все принятые результаты уже на диске.\n"
    "Код выхода: 0 — остановлен; 1 — не запустился; 2 — неверный вызов.\n",

    "Usage: vectorium-class [--file FILE] [--listen ADDR:PORT] [--pupils N]\n"
    "                       [--codes FILE] [--title TEXT] [--new]\n"
    "Testing a class: serves the program's page to the pupils' browsers and\n"
    "gathers their results in this computer's results file. Each pupil gets a\n"
    "one-use code; the counsellor follows the class on a page of their own.\n"
    "\n"
    "  -f, --file FILE      the results file (./kvtfio.dat unless told)\n"
    "  -l, --listen ADDR:PORT  where browsers connect (every address, port 8080\n"
    "                       unless told; port 0 picks a free one)\n"
    "  -n, --pupils N       how many codes (30 unless told)\n"
    "  -c, --codes FILE     write the codes: FILE.pdf a sheet of slips to cut (the\n"
    "                       address, the code and a QR code), else one code a line\n"
    "  -t, --title TEXT     the class's name on the slips and the counsellor's page\n"
    "      --new            start a new session (the old one's codes stop working)\n"
    "  -h, --help           this help\n"
    "\n"
    "The session (the codes and what became of each) is kept in FILE.class beside\n"
    "the results file: the same command after a crash or a reboot goes on with it.\n"
    "Ctrl+C stops the server; every result taken is already on disk.\n"
    "Exit status: 0 stopped; 1 could not start; 2 a wrong call.\n",
};

// Returns the exit status the help gives for a wrong call, so a caller can report and leave in one
// return statement.
int usage(const std::string& message) {
  std::fprintf(stderr, "vectorium-class: %s\nСправка: vectorium-class --help\n", message.c_str());
  return 2;
}

// Takes decimal digits alone, both bounds included; out is left untouched on failure.
bool parseNumber(const std::string& text, unsigned long low, unsigned long high, unsigned& out) {
  // The digit test comes first because strtoul would skip leading spaces, take a sign and ignore
  // trailing text. Nine digits at most, 999999999, fit a 32-bit number, so neither strtoul nor the
  // cast can overflow; leading zeros count towards the nine.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  unsigned long n = std::strtoul(text.c_str(), nullptr, 10);
  if (n < low || n > high) return false;
  out = static_cast<unsigned>(n);
  return true;
}

}  // namespace

// Text without a colon is read as a port alone, so "8080", ":8080" and "*:8080" all give an empty
// address and port 8080. A host without a port is refused, since its text fails as a number.
bool parseListen(const std::string& text, std::string& address, unsigned& port) {
  // The last colon is the one before the port, so an IPv6 address keeps its own: "[::]:8080"
  // splits into "[::]" and "8080", and the brackets are dropped below.
  size_t colon = text.rfind(':');
  std::string host = colon == std::string::npos ? "" : text.substr(0, colon);
  std::string number = colon == std::string::npos ? text : text.substr(colon + 1);
  // The size test keeps front() and back() off an empty host and stops a lone bracket from passing
  // as a pair.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  if (!parseNumber(number, 0, 65535, port)) return false;
  address = host == "*" ? "" : host;
  return true;
}

int parseClassOptions(int argc, char** argv, ClassOptions& options) {
  // Each long option returns its short letter, so one case serves both forms. 'N' is not in the
  // short option string, so --new has no short form.
  const option longOptions[] = {
      {"file", required_argument, nullptr, 'f'},   {"listen", required_argument, nullptr, 'l'},
      {"pupils", required_argument, nullptr, 'n'}, {"codes", required_argument, nullptr, 'c'},
      {"title", required_argument, nullptr, 't'},  {"new", no_argument, nullptr, 'N'},
      {"help", no_argument, nullptr, 'h'},         {nullptr, 0, nullptr, 0}};
  // Set before the loop so that --file can replace it.
  options.resultsPath = std::string("./") + kResultsFileName;
  // Silences getopt's own messages; errors are reported through usage() instead.
  opterr = 0;
  int code;
  // The leading colon makes getopt return ':' for a missing value, apart from the '?' of an
  // unknown option, which falls to default.
  while ((code = getopt_long(argc, argv, ":f:l:n:c:t:h", longOptions, nullptr)) != -1) {
    switch (code) {
      case 'h':
        printHelpText(kHelp);
        return -1;
      case 'f':
        // getopt accepts an empty value, as in "--file=", so it is refused here.
        if (!*optarg) return usage("пустое имя файла в --file");
        options.resultsPath = optarg;
        // Kept apart from the path, which cannot show whether the user named the default file or
        // gave none.
        options.resultsGiven = true;
        break;
      case 'l':
        if (!parseListen(optarg, options.address, options.port))
          return usage(std::string("неверный --listen ") + optarg +
                       ": нужен АДРЕС:ПОРТ, например 0.0.0.0:8080 или :8080");
        break;
      case 'n':
        if (!parseNumber(optarg, 1, kMaxPupils, options.pupils))
          return usage(std::string("неверное число учеников ") + optarg + ": нужно от 1 до " +
                       std::to_string(kMaxPupils));
        options.pupilsGiven = true;
        break;
      case 'c':
        if (!*optarg) return usage("пустое имя файла в --codes");
        options.codesPath = optarg;
        break;
      case 't':
        options.title = optarg;
        options.titleGiven = true;
        break;
      case 'N':
        options.fresh = true;
        break;
      case ':':
        // A value can be missing only at the end of the call, so the word before optind is the
        // option itself.
        return usage(std::string("ключу ") + argv[optind - 1] + " нужно значение");
      default:
        return usage(std::string("неизвестный ключ ") + argv[optind - 1]);
    }
  }
  // GNU getopt_long moves words that are not options to the end, so a stray one is found here
  // wherever it stood; the first is named.
  if (optind < argc) return usage(std::string("лишнее в вызове: ") + argv[optind]);
  return 0;
}
