#pragma once
// Two results files as one: the records of the first, then those of the
// second that the first does not hold (the same bytes).

#include <cstdint>
#include <span>
#include <vector>

// The first file's records and after them each record of add it lacks; a
// record is held as often as either file holds it, so a file added twice
// adds nothing the second time while a person saved twice stays twice.
// False when either file is not sound or the whole would hold more records
// than the count can say.
bool mergedResults(std::span<const uint8_t> file, std::span<const uint8_t> add,
                   std::vector<uint8_t>& out, unsigned& added, unsigned& alreadyThere);
