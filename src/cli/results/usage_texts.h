#pragma once
// --help of the tool and of each command.

extern const char* const kToolHelp;
extern const char* const kCheckHelp;
extern const char* const kListHelp;
extern const char* const kExportHelp;
extern const char* const kReportHelp;
extern const char* const kEraseHelp;
extern const char* const kRepairHelp;

// Prints text to stdout; returns kExitOk.
int printHelp(const char* text);
