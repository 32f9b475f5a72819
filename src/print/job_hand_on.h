#pragma once
// A job that its destination takes beside the program (a CUPS submission on
// a thread of its own): the screen goes on at once when it is quick, and a
// box in the printer's place says where it is going when it is not, where
// Esc gives it up.

// After a job has ended: returns at once when nothing is under way or the
// job is handed on within half a second; otherwise the box until it is, or
// Esc gives the job up (false then, within a second). Its outcome is then
// there to be said (takePrintFailure).
bool waitForJobHandedOn();

// At the program's end: a job still under way is waited for a few seconds
// at most, under a box that says so, and then given up.
void finishJobsUnderWay();
