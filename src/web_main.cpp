// Starts the program in a browser page, built with Emscripten (make web). The
// page's script has the results folder mounted from the browser's storage and
// made the current directory before this runs, and asks the program's own
// checks about what the page takes in.

#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "app/main_program.h"
#include "model/merged_results.h"
#include "model/results_file_format.h"
#include "platform/host/host.h"
#include "platform/keyboard/keys.h"
#include "platform/printer/printer.h"
#include "platform/text/cp866.h"
#include "platform/virtual_pc.h"
#include "platform/web/web_host.h"
#include "web_class_code.h"
#include "web_report_sink.h"

// The page learns that the program has ended (it keeps what was written
// since the last key wait, and says so); with Asyncify, main's return does
// not reach Emscripten's own exit.
EM_JS(void, vectorium_program_ended, (), { Vectorium.programEnded(); });

extern "C" {

// The BIOS key (scan << 8 | character) that types a Unicode character; -1
// for one CP866 lacks and for control characters, which come as named keys.
EMSCRIPTEN_KEEPALIVE int vectorium_key_for_character(int unicode) {
  if (unicode <= ' ' || unicode == 0x7F) return -1;
  int code = unicodeToCp866(static_cast<char32_t>(unicode));
  if (code < 0) return -1;
  return keys::biosCode(keys::character(static_cast<uint8_t>(code)));
}

// Whether bytes are a results file the program reads, as the list of saved
// results checks it.
EMSCRIPTEN_KEEPALIVE int vectorium_results_file_is_sound(const uint8_t* bytes, size_t size) {
  if (size > kMaxResultsFileSize) return 0;
  return checkResultsFile(std::span<const uint8_t>(bytes, size)).has_value();
}

// The browser's results file with the records of another added (see
// mergedResults), left for the page at the start of heap memory it frees;
// null when either file is not sound or the whole would be too many. counts
// gets how many were added and how many were there already.
EMSCRIPTEN_KEEPALIVE uint8_t* vectorium_merged_results(const uint8_t* file, size_t fileSize,
                                                       const uint8_t* add, size_t addSize,
                                                       unsigned* counts) {
  if (fileSize > kMaxResultsFileSize || addSize > kMaxResultsFileSize) return nullptr;
  std::vector<uint8_t> out;
  if (!mergedResults({file, fileSize}, {add, addSize}, out, counts[0], counts[1])) return nullptr;
  counts[2] = static_cast<unsigned>(out.size());
  auto* bytes = static_cast<uint8_t*>(std::malloc(out.size()));
  std::copy(out.begin(), out.end(), bytes);
  return bytes;
}
}

int main() {
  // Emscripten starts with a mask of 0777, which would make every file the
  // program writes unreadable, to itself and to the page.
  umask(022);
  WebHost host;
  installHost(&host);
  resetVirtualPc();
  installPrinterSink(std::make_unique<WebReportSink>());
  if (inClassMode()) askClassCode();
  mainProgram();
  installPrinterSink(nullptr);
  installHost(nullptr);
  vectorium_program_ended();
  return 0;
}
