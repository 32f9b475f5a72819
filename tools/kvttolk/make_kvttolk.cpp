// Builds the interpretation file from its UTF-8 source and holds it to the
// limits the loader and the viewer rely on.
//
//   make_kvttolk SOURCE OUTPUT        writes OUTPUT (CP866, CR LF)
//   make_kvttolk --check SOURCE DAT   fails unless DAT is what SOURCE gives
//
// The source is the file itself in UTF-8 with LF line ends: a "~" at the
// start of a line opens the next section.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/text/cp866.h"
#include "platform/text/utf8.h"

namespace {

constexpr int kSections = 5;
constexpr int kMaxLineChars = 67;  // the viewer's window is 68 columns
constexpr int kMaxLineEnds = 129;  // the loader's table has 130 entries
constexpr size_t kMaxBytes = 32767;

std::optional<std::string> readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One UTF-8 sequence at i, advancing i; -1 for a malformed one.
long decodeUtf8(const std::string& s, size_t& i) {
  Utf8Char d = ::decodeUtf8(std::string_view(s).substr(i));
  if (d.status != Utf8Status::Ok) return -1;
  i += d.length;
  return static_cast<long>(d.c);
}

bool fail(const char* source, int line, const std::string& what) {
  std::fprintf(stderr, "%s:%d: %s\n", source, line, what.c_str());
  return false;
}

// Converts the source into the file's bytes, or reports the first fault.
bool convert(const char* source, const std::string& text, std::string& out) {
  if (text.empty() || text[0] != '~') return fail(source, 1, "the text must begin with \"~\"");
  if (text.back() != '\n') return fail(source, 1, "the last line has no line end");
  int line = 1, lineChars = 0, sections = 0;
  for (size_t i = 0; i < text.size();) {
    long u = decodeUtf8(text, i);
    if (u < 0) return fail(source, line, "malformed UTF-8");
    if (u == '\n') {
      out += "\r\n";
      ++line;
      lineChars = 0;
      continue;
    }
    if (u < 0x20 || u == 0x7F) return fail(source, line, "a control character in the text");
    if (u == '~') {
      if (lineChars != 0) return fail(source, line, "\"~\" inside a line: it marks sections");
      ++sections;
    }
    int code = u < 0x80 ? static_cast<int>(u) : unicodeToCp866(static_cast<char32_t>(u));
    if (code < 0) return fail(source, line, "a character with no CP866 code");
    out += static_cast<char>(code);
    // The "~" counts: it shows as a space when the whole file is one text.
    if (++lineChars > kMaxLineChars)
      return fail(source, line, "longer than " + std::to_string(kMaxLineChars) + " characters");
  }
  if (sections != kSections)
    return fail(source, line,
                std::to_string(sections) + " sections, not " + std::to_string(kSections));
  if (line - 1 > kMaxLineEnds)
    return fail(source, line,
                std::to_string(line - 1) + " line ends, more than " + std::to_string(kMaxLineEnds));
  if (out.size() > kMaxBytes)
    return fail(source, line,
                std::to_string(out.size()) + " bytes, more than " + std::to_string(kMaxBytes));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool check = argc == 4 && std::string(argv[1]) == "--check";
  if (argc != 3 && !check) {
    std::fprintf(stderr, "usage: %s SOURCE OUTPUT | --check SOURCE DAT\n", argv[0]);
    return 2;
  }
  const char* source = argv[check ? 2 : 1];
  const char* target = argv[check ? 3 : 2];
  std::optional<std::string> text = readFile(source);
  if (!text) {
    std::fprintf(stderr, "%s: cannot read\n", source);
    return 1;
  }
  std::string bytes;
  if (!convert(source, *text, bytes)) return 1;

  if (check) {
    std::optional<std::string> shipped = readFile(target);
    if (shipped == bytes) return 0;
    std::fprintf(stderr,
                 "%s is not what %s gives: rebuild it with the kvttolk target "
                 "(cmake --build build --target kvttolk) and commit both\n",
                 target, source);
    return 1;
  }
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "%s: cannot write\n", target);
    return 1;
  }
  return 0;
}
