#pragma once

// Тестирование → Бланк: the 20 answers of a paper sheet typed into a grid.
void enterAnswerSheet();
