#pragma once

// Adds the answers of CurrentTest into its scores under the key; the caller
// has set the scores to 0.
void computeScores();

// Sets maxScore and minScore of CurrentTest from its scores.
void findScoreExtremes();
