#pragma once
// What the main menu's screens must show, cell by cell.

#include "support/model_screen.h"

// The main screen with the bar on item 1-7. The two credit lines of the
// banner are left free: their wording is not fixed.
ModelScreen mainScreen(int item);

// What a choice on the menu draws over: the bar on item 1-7, the banner
// gone and the hint blanked in blue.
ModelScreen menuCleared(int item);

// The "no data" notice shown over the main screen after Enter on item 4-6.
ModelScreen noDataNotice(int item);
