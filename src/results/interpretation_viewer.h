#pragma once
// The Толкователь screen: the interpretation text in a framed 16-line window,
// scrolled by line or by page until Esc.

// Loads the text into Interpretation and shows it; returns at once, drawing
// nothing, when there is no complete line. The caller releases the text.
void viewInterpretation();

// Clears the text window and shows lines n-15..n on its rows 1..16; rows
// outside the text stay blank.
void paintInterpretationPage(int n);
