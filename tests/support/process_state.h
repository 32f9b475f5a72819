#pragma once
// Whether a process still runs, as /proc tells it.

#include <sys/types.h>

// Neither gone nor a zombie: an orphan's end may wait for whoever reaps it.
// A process that goes while it is looked at has gone.
bool running(pid_t pid);
