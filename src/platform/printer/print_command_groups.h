#pragma once
// The process groups of print commands still running, ended with the program
// when a signal ends it (the terminal closed, a kill): an ordinary end gives
// them a few seconds first, but a signal leaves no time, and a command in a
// group of its own would otherwise run on unseen.

#include <sys/types.h>

// From now on, a signal that ends the program sends SIGTERM to the group,
// and SIGKILL after a short grace.
void endGroupWithProgram(pid_t group);
// The group has ended or was ended: it is left alone.
void forgetGroup(pid_t group);
