#pragma once
// What a pane must show while the program is in graphics mode: the picture
// drawn with Unicode symbols in colour, and no text of the screen it covers.

#include <string>

#include "terminal_cells.h"

// Empty when the pane shows such a picture, with the bottom row left free;
// otherwise what is wrong with it.
std::string notASymbolPicture(const TermScreen& seen);
