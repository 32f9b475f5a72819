#pragma once
// The bytes the printer must be sent for each kind of print job.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/framebuffer.h"

// The interpretation: the name in bold on its own line, then each text
// line indented by six spaces; LF alone ends a line. UTF-8 in.
std::vector<uint8_t> interpretationJob(const std::string& name,
                                       const std::vector<std::string>& lines);

// The chart of `fb` as 43 bands of 8 pixel rows (rows 0-343), each an
// indented graphics line of 640 column bytes whose bit 7 is the top row;
// lit means any pixel but the background.
std::vector<uint8_t> chartJob(const Framebuffer& fb);

// Empty when `seen` is `want`; otherwise where they part.
std::string firstDifference(const std::vector<uint8_t>& seen, const std::vector<uint8_t>& want);
