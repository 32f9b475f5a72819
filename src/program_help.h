#pragma once
// vectorium --help, in Russian and in English.

#include "platform/text/message_language.h"

extern const HelpText kProgramHelp;
