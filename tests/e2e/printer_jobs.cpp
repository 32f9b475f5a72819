/*
 * Builds the byte streams a print job is expected to consist of, and compares them with what was
 * captured. Both builders append ESC control sequences and data to one vector in the order the
 * printer would receive them. The comparison returns text, so a test can expect an empty string
 * and show the rest on failure.
 */
#include "printer_jobs.h"

#include <algorithm>
#include <cstdio>

#include "cp866_bytes.h"

namespace {

void append(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

constexpr uint8_t kEsc = 0x1B;

}  // namespace

std::vector<uint8_t> interpretationJob(const std::string& name,
                                       const std::vector<std::string>& lines) {
  const std::vector<uint8_t> indent(6, ' ');
  std::vector<uint8_t> job = {'\n', '\n'};
  append(job, indent);
  append(job, {kEsc, 'E'});  // emphasised
  append(job, cp866Bytes("ФИО: "));
  append(job, {kEsc, 'G'});  // double-strike
  append(job, cp866Bytes(name));
  // Both bold modes are cancelled here, so the text lines print plain.
  append(job, {kEsc, 'F', kEsc, 'H', '\n', '\n'});
  for (const std::string& line : lines) {
    append(job, indent);
    append(job, cp866Bytes(line));
    job.push_back('\n');
  }
  return job;
}

std::vector<uint8_t> chartJob(const Framebuffer& fb) {
  std::vector<uint8_t> job = {kEsc, '3', 24, '\n', '\n'};  // 24/216" line spacing
  // The last band starts at 336, since 344 + 7 is past 349; rows 344-349 are left out.
  for (int top = 0; top + 7 < 350; top += 8) {
    append(job, std::vector<uint8_t>(8, ' '));
    // The count goes low byte first: 0x80 + 2 * 256 = 640, which must equal the bytes the loop
    // below sends.
    append(job, {kEsc, 'L', 0x80, 0x02});  // 640 columns follow
    for (int x = 0; x < kGraphicsWidth; ++x) {
      uint8_t column = 0;
      // With only the top and bottom rows lit, the byte is 0x81.
      for (int k = 0; k < 8; ++k)
        if (fb.at(x, top + k) != 0) column |= static_cast<uint8_t>(0x80 >> k);
      job.push_back(column);
    }
    job.push_back('\n');
  }
  append(job, {kEsc, '2'});  // line spacing back to 1/6"
  return job;
}

std::string firstDifference(const std::vector<uint8_t>& seen, const std::vector<uint8_t>& want) {
  // Stops at the shorter end, so a cut-off job differs where it ends and shows "(the end)".
  auto [s, w] = std::mismatch(seen.begin(), seen.end(), want.begin(), want.end());
  if (s == seen.end() && w == want.end()) return "";
  const size_t at = static_cast<size_t>(s - seen.begin());
  auto hex = [&](const std::vector<uint8_t>& bytes) {
    std::string out;
    for (size_t i = at; i < bytes.size() && i < at + 12; ++i) {
      char b[4];
      std::snprintf(b, sizeof b, "%02X ", bytes[i]);
      out += b;
    }
    return out.empty() ? std::string("(the end)") : out;
  };
  return std::to_string(seen.size()) + " bytes, " + std::to_string(want.size()) +
         " wanted; from byte " + std::to_string(at) + " seen " + hex(seen) + ", want " + hex(want);
}
