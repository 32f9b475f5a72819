#pragma once

// Shows the five scores of an unsaved result and writes it on "Да".
void saveResultsDialog();
