// Fuzz target for the interpretation file reader: any bytes, with or without
// a result in hand, must give lines that all lie inside the buffer, each
// ended by its NUL, and never more than the table holds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/test_record.h"
#include "results/interpretation_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 + kScaleCount) return 0;
  // The first bytes choose the result in hand: none, or one with these scores.
  resetCurrentTest();
  CurrentTest.status = data[0] & 1 ? ResultStatus::Unsaved : ResultStatus::None;
  for (int s = 0; s < kScaleCount; ++s) CurrentTest.scores[s] = data[1 + s] % 9;
  const char* file = reinterpret_cast<const char*>(data + 1 + kScaleCount);
  std::vector<char> bytes(file, file + size - 1 - kScaleCount);

  int16_t count = takeInterpretation(bytes);
  const std::vector<char>& buffer = *Interpretation.buffer;
  const char* begin = buffer.data();
  const char* end = begin + buffer.size();
  if (count < 0 || count > kInterpretationMaxLines) std::abort();
  for (int i = 0; i <= count; ++i) {
    const char* line = Interpretation.lineTable[i];
    if (line < begin || line >= end) std::abort();
    if (i < count && !std::memchr(line, 0, static_cast<size_t>(end - line))) std::abort();
  }
  releaseInterpretation();
  return 0;
}
