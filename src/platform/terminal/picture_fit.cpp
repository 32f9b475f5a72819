/*
 * Scales the screen by whichever of width and height is tighter, then rounds cells and pixels
 * separately from that scale.
 */
#include "platform/terminal/picture_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/framebuffer.h"

GraphicsFit fitPicture(const GraphicsArea& area) {
  GraphicsFit fit{};
  fit.cellWidth = area.cellWidth > 0 ? area.cellWidth : kDefaultCellWidth;
  fit.cellHeight = area.cellHeight > 0 ? area.cellHeight : kDefaultCellHeight;
  double areaWidth = static_cast<double>(area.cols) * fit.cellWidth;
  double areaHeight = static_cast<double>(area.rows) * fit.cellHeight;
  // 80x25 cells of 10x20 give min(800 / 640, 500 / 480): height decides, covering 67x25 cells.
  double scale = std::min(areaWidth / kGraphicsWidth, areaHeight / kGraphicsHeight);
  fit.cols = std::clamp(static_cast<int>(std::lround(kGraphicsWidth * scale / fit.cellWidth)), 1,
                        area.cols);
  fit.rows = std::clamp(static_cast<int>(std::lround(kGraphicsHeight * scale / fit.cellHeight)), 1,
                        area.rows);
  double height = std::min(kGraphicsHeight * scale, double{kMaxImageHeight});
  // The 1e-9 keeps a height computed just short of a whole band from losing it; 500 becomes 498.
  fit.height = std::max(6, static_cast<int>(height + 1e-9) / 6 * 6);
  // Follows the cut height to keep the proportions: 498 gives 664.
  fit.width = std::clamp(
      static_cast<int>(std::lround(fit.height * double{kGraphicsWidth} / kGraphicsHeight)), 1,
      static_cast<int>(areaWidth));
  return fit;
}
