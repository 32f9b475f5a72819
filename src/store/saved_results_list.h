#pragma once

// Lists the tested persons of kvtfio.dat and brings back the chosen person's
// name and scores as a Loaded result.
void loadSavedResult();
