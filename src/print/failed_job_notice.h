#pragma once
// A print job that did not reach its destination is said in a notice box:
// the destination and the cause, a long cause in further lines inside the
// box, and a key goes on.

#include "platform/printer/printer.h"

// The notice for f; returns after a key.
void showFailedJob(const PrintFailure& f);

// Ends the job now (as the next key wait would), waits for a destination
// that takes it beside the program (see waitForJobHandedOn), and says it if
// it failed or is held; false when it failed or was given up.
bool printJobWentOut();

// From now on a job that fails after it ended (a print command exiting
// non-zero later) is said at the next key wait of a text screen, over that
// screen, which then comes back as it was.
void sayLateFailedJobs();
