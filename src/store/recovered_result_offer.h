#pragma once

// At the start: the results earlier runs in this folder left unsaved (the
// terminal closed, the program killed) are offered back, oldest first, each
// file held while it is offered, so that no other program offers it too.
// Восстановить makes it the unsaved result in hand, and the rest wait for the
// next start; Удалить drops it; Esc leaves it for the next start. Files that
// running programs hold are theirs and not offered; one whose save went
// through is removed unasked; a damaged one is set aside under a dated name
// and reported. Does nothing when there is no recovery file.
void offerRecoveredResult();
