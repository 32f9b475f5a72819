#pragma once

// Prints the interpretation text and the chart of the result in hand.
void printResults();
