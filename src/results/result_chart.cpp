#include "results/result_chart.h"

#include <cstddef>
#include <cstdio>
#include <string>

#include "model/scoring.h"
#include "model/test_record.h"
#include "platform/graphics/graphics.h"
#include "platform/text/cp866.h"
#include "tui/no_data_notice.h"

namespace {

constexpr int kAxisY = 310;
constexpr int kAxisX = 30;
constexpr int kPointHeight = 30;  // one score point, one block
constexpr int kColumnPitch = 120;
constexpr int kTextCols = 80;  // 8-pixel characters across the screen

// "Ф.И.О.   " and the name, centred on the screen. Only a damaged results
// file can hold a name too long for the screen's width; it is cut there.
void drawNameLine() {
  std::string text = "Ф.И.О.   "_cp866;
  if (CurrentTest.personName) text += CurrentTest.personName->c_str();
  if (text.size() > kTextCols) text.resize(kTextCols);
  int length = static_cast<int>(text.size());
  outtextxy(320 - 4 * length, 35, text.c_str());
}

void drawScaleMarks() {
  char label[4];
  for (int n = 0; n <= 8; ++n) {
    line(kAxisX - 3, kAxisY - kPointHeight * n, kAxisX, kAxisY - kPointHeight * n);
    std::snprintf(label, sizeof label, "%d", n);
    outtextxy(16, kAxisY - 5 - kPointHeight * n, label);
  }
}

void drawColumn(int scale, int score) {
  if (score == CurrentTest.maxScore)
    setfillstyle(LTBKSLASH_FILL, LIGHTRED);
  else if (score == CurrentTest.minScore)
    setfillstyle(LTBKSLASH_FILL, BLUE);
  else
    setfillstyle(CLOSE_DOT_FILL, LIGHTGRAY);
  int left = 65 + kColumnPitch * scale, right = 95 + kColumnPitch * scale;
  if (score == 0) {
    bar3d(left, kAxisY - 3, right, kAxisY, 8, 1);  // a flat slab on the axis
    return;
  }
  for (int j = 0; j < score; ++j)
    bar3d(left, kAxisY - kPointHeight * (j + 1), right, kAxisY - kPointHeight * j, 8, 1);
}

}  // namespace

int drawResultChart() {
  if (CurrentTest.status == ResultStatus::None) {
    showNoDataNotice();
    return 0;
  }
  int driver = VGA, mode = VGAHI;
  initgraph(&driver, &mode, "");
  findScoreExtremes();
  setbkcolor(BLACK);

  settextstyle(BOLD_FONT, HORIZ_DIR, 3);
  outtextxy(80, 0, "График направленности личности"_cp866);

  setcolor(YELLOW);
  line(kAxisX, kAxisY, 640, kAxisY);
  line(kAxisX, kAxisY, kAxisX, 50);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 0);
  drawScaleMarks();
  outtextxy(10, 470, "Для продолжения нажмите любую клавишу ..."_cp866);
  drawNameLine();

  setcolor(LIGHTGREEN);
  outtextxy(56, 320, "Природа        Техника        Человек        Знаковая       Художест."_cp866);
  outtextxy(420, 330, "система         образ"_cp866);

  setcolor(LIGHTCYAN);
  for (int s = 0; s < kScaleCount; ++s) drawColumn(s, CurrentTest.scores[s]);
  return 1;
}
