#pragma once
// The class report: the PDF `vectorium-results report` makes of this
// session's records, run as the command installed beside this one.

#include <string>

#include "cli/class/class_room.h"

// The PDF's bytes; false with why in Russian.
bool classReport(ClassRoom& room, std::string& pdf, std::string& why);
