#pragma once
// The jobs of a captured printer file. Each of the program's print jobs went
// onto a sheet of its own (the sheet is turned or a new one put in between),
// but a file sink appends them with nothing between: a job is found again by
// the bytes every job of Печать begins with.

#include <cstdint>
#include <span>
#include <vector>

// The stream cut before each job's beginning; a stream with none is one job.
std::vector<std::span<const uint8_t>> capturedJobs(std::span<const uint8_t> stream);
