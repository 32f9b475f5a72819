#pragma once
// A command's options, read with getopt_long: short and long forms,
// --opt=value, and a Russian message for a wrong one.

#include <getopt.h>

#include <functional>
#include <string_view>

// Reads the options of argv (argv[0] is the command's name), before and
// after its operands and up to "--", handing each to take(val, optarg).
// --help is taken by itself and sets help. Returns kExitOk, or kExitUsage
// after a message; the operands are then argv[optind..argc).
int parseCommandOptions(std::string_view command, int argc, char** argv, const option* longOptions,
                        const std::function<void(int, const char*)>& take, bool& help);
