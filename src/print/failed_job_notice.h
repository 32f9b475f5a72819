#pragma once
// A print job that did not reach its destination is said in a notice box:
// the destination and the cause, a long cause in further lines inside the
// box, and a key goes on.

#include "platform/printer/printer.h"

// The notice for f; returns after a key.
void showFailedJob(const PrintFailure& f);

// Ends the job now (as the next key wait would) and says it if it failed;
// false then.
bool printJobWentOut();

// From now on a job that fails after it ended (a print command exiting
// non-zero later) is said at the next key wait of a text screen, over that
// screen, which then comes back as it was.
void sayLateFailedJobs();
