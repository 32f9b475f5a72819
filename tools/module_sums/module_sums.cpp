// Writes the source that tells the program which modules its build made:
// each one's file name, size and CRC-32, read from the linked modules.
//   module_sums OUT.cpp MODULE.so...

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: module_sums OUT.cpp MODULE.so...\n");
    return 2;
  }
  // The text is gathered in memory first, so a module that cannot be read ends the run with
  // OUT.cpp untouched.
  std::ostringstream out;
  out << "// Made by the build from the modules it linked (tools/module_sums).\n"
         "#include \"platform/modules/module_loader.h\"\n\n"
         "namespace {\n"
         "constexpr BuiltModule kBuiltModules[] = {\n";
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // The iterators read the stream's buffer directly and set no flags on the stream, so fail()
    // here means the open failed; an empty file passes with size 0.
    if (!in.eof() && in.fail()) {
      std::fprintf(stderr, "module_sums: cannot read %s\n", argv[i]);
      return 1;
    }
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                            static_cast<uInt>(bytes.size()));
    // "0x", eight padded digits and the terminator take 11 bytes: a sum of 0x1A2B becomes
    // 0x00001A2B.
    char sum[16];
    std::snprintf(sum, sizeof sum, "0x%08lX", crc);
    out << "    {\"" << std::filesystem::path(argv[i]).filename().string() << "\", " << bytes.size()
        << "u, " << sum << "u},\n";
  }
  // The comma expression makes the call run as the generated source's static initialiser, whatever
  // the call returns.
  out << "};\n"
         "const bool recorded = (recordBuiltModules(kBuiltModules), true);\n"
         "}  // namespace\n";
  std::ofstream(argv[1], std::ios::binary) << out.str();
  return 0;
}
