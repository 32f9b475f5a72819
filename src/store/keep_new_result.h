#pragma once

// A new result is in hand, unsaved: kept in this program's recovery file, or,
// when that cannot be written, a notice says it is only in memory.
void keepNewResult();
