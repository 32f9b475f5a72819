#pragma once

// Writes the result in hand to the results file. On success the status
// becomes None; on failure an error box waits for a key and the result stays
// Unsaved, so nothing is lost. True when written.
bool saveCurrentResult();
