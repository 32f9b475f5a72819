#pragma once
// The two statements of each of the 20 questions, A then B, as the survey
// must show them.

inline constexpr int kQuestions = 20;

struct QuestionPair {
  const char* a;  // UTF-8
  const char* b;
};

extern const QuestionPair kQuestionPairs[kQuestions];
