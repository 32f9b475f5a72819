#pragma once
// What Печать's screens must show, cell by cell.

#include "text_screen_model.h"

// The print menu over the cleared main screen with item 1-3 current,
// reached by Down from the first.
ModelScreen printMenu(int current);
