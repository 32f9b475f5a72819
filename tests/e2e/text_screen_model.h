#pragma once
// The program's own --capture files read as model screens, and the
// terminal's screen held against a model screen.

#include <filesystem>
#include <optional>
#include <string>

#include "colour_depths.h"
#include "support/model_screen.h"
#include "terminal_cells.h"

// The capture NNNN.txt / NNNN.attr pair at `txt`; nothing while it is not
// complete (still being written).
std::optional<ModelScreen> readCapture(const std::filesystem::path& txt);
// The last capture written to `dir`, if any.
std::optional<std::filesystem::path> newestCapture(const std::filesystem::path& dir);

// Empty when the terminal shows `want` at `depth`, `left` columns and `top`
// rows in from its top-left; otherwise a description of where it does not.
std::string differences(const TermScreen& seen, const ModelScreen& want, Depth depth, int left = 0,
                        int top = 0);
