#pragma once

// At the start: a result left unsaved by an earlier run in this folder (the
// terminal closed, the program killed) is offered back. Восстановить makes
// it the unsaved result in hand, Удалить drops it, Esc leaves it for the next
// start. A damaged recovery file is set aside under a dated name and
// reported. Does nothing when there is no recovery file.
void offerRecoveredResult();
