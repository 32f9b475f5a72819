#pragma once
// --help of the tool and of each command, in Russian and in English.

#include "platform/text/message_language.h"

extern const HelpText kToolHelp;
extern const HelpText kCheckHelp;
extern const HelpText kListHelp;
extern const HelpText kExportHelp;
extern const HelpText kReportHelp;
extern const HelpText kEraseHelp;
extern const HelpText kRepairHelp;
extern const HelpText kMergeHelp;

// Prints the help to stdout in the locale's language; returns kExitOk.
int printHelp(const HelpText& help);
