#pragma once
// The counsellor's page: a live table of the codes (polled, no reload), and
// buttons for the class report, the results file and the session's end.

#include <string>

#include "cli/class/class_room.h"

const std::string& counsellorHtml();
const std::string& counsellorScript();
const std::string& counsellorStyle();

// The table as JSON: the title, whether the session is over, and per code
// its state and, once done, the name, the time and the scores.
std::string sessionTableJson(ClassRoom& room);
