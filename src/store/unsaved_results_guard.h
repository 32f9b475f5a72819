#pragma once

inline constexpr int kGuardGoOn = 0;        // written or dropped: status None
inline constexpr int kGuardCancelled = 1;   // Esc: nothing written or dropped
inline constexpr int kGuardSaveFailed = 2;  // the write failed; still Unsaved

// Asks whether to write or drop the unsaved result before it would be lost.
// Callers stop what they were about to do on any nonzero result.
int confirmUnsavedResults();
