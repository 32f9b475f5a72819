#pragma once

// Тестирование → Опрос: personal data, the 20 questions at the keyboard,
// the scores and at once the chart.
void runSurvey();
