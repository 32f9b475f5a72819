/*
 * Keeps the picture at the PC's size with a record of what the output shows, and works out which
 * output areas to draw again. update builds a record of the present screen and stops early if it
 * equals the last one; otherwise it redraws the whole picture, or only the cells or rows that
 * differ, and maps those areas through the scaler into the box. scale reads the same picture and
 * box, so an update must come before it.
 */
#include "platform/picture/screen_picture.h"

#include <algorithm>

#include "platform/picture/blink_clock.h"

namespace {

bool sameText(const TextScreen& a, const TextScreen& b) {
  return a.memory == b.memory && a.cursorCol == b.cursorCol && a.cursorRow == b.cursorRow &&
         a.cursorStart == b.cursorStart && a.cursorEnd == b.cursorEnd;
}

// Only the phases that can be seen: none without blinking cells or a cursor.
BlinkPhase visiblePhase(const TextScreen& screen, BlinkPhase phase) {
  // A phase that cannot be seen is held at one value, so its blinking leaves the records equal and
  // causes no drawing.
  return {hasBlinkingCells(screen) ? phase.characters : true,
          screen.cursorVisible() ? phase.cursor : false};
}

}  // namespace

bool ScreenPicture::Shown::operator==(const Shown& o) const {
  if (!sameKindAndSize(o)) return false;
  // Graphics screens are compared by change count, not by pixels, so a framebuffer change shows
  // only once its count differs.
  return graphics ? changes == o.changes : sameText(screen, o.screen) && phase == o.phase;
}

// Row by row, the cells from the first to the last that look different now,
// drawn again into the picture.
std::vector<PixelRect> ScreenPicture::changedText(const Shown& now) {
  std::vector<PixelRect> changed;
  for (int row = 1; row <= kScreenRows; ++row) {
    int first = 0, last = 0;
    for (int col = 1; col <= kScreenCols; ++col) {
      CellLook look = cellLook(now.screen, now.phase, col, row);
      // The old look comes from shown_, which must still hold the previous text screen here;
      // update replaces it only afterwards.
      if (look == cellLook(shown_->screen, shown_->phase, col, row)) continue;
      drawTextCell(look, col, row, picture_.data());
      // Columns start at 1, so 0 means none found yet. Changes in columns 3 and 7 give one area at
      // x 18, 45 pixels wide, with the unchanged cells between them.
      if (!first) first = col;
      last = col;
    }
    if (first)
      changed.push_back({(first - 1) * kCellWidth, (row - 1) * kCellHeight,
                         (last - first + 1) * kCellWidth, kCellHeight});
  }
  return changed;
}

// The rows of the graphics picture that differ, as one band.
std::vector<PixelRect> ScreenPicture::changedGraphics(const Framebuffer& fb) {
  drawGraphicsPicture(fb, nextPicture_.data());
  // After the swap picture_ holds the new pixels for scale, and nextPicture_ the old ones to
  // compare with.
  picture_.swap(nextPicture_);
  int first = -1, last = -1;
  for (int y = 0; y < kGraphicsHeight; ++y) {
    auto row = picture_.begin() + y * kGraphicsWidth;
    if (std::equal(row, row + kGraphicsWidth, nextPicture_.begin() + y * kGraphicsWidth)) continue;
    if (first < 0) first = y;
    last = y;
  }
  // The count can change while the pixels stay the same; then there is nothing to send.
  if (first < 0) return {};
  return {{0, first, kGraphicsWidth, last - first + 1}};
}

ScreenPicture::Update ScreenPicture::update(const TextScreen& text, const Framebuffer& fb,
                                            int64_t blinkMs, int width, int height) {
  Shown now;
  now.width = width;
  now.height = height;
  now.graphics = fb.active;
  if (fb.active) {
    now.changes = fb.changes;
  } else {
    now.screen = text;
    now.phase = visiblePhase(text, blinkPhaseAt(blinkMs));
  }
  Update update;
  update.fit = fit_;
  if (shown_ == now) return update;
  update.whole = !shown_ || !shown_->sameKindAndSize(now);
  // Either size fits picture_: 720x400 takes 288000 of its 307200 pixels.
  int pictureW = fb.active ? kGraphicsWidth : kTextPictureWidth;
  int pictureH = fb.active ? kGraphicsHeight : kTextPictureHeight;
  std::vector<PixelRect> changed;
  if (update.whole) {
    fit_ = fitPicture(width, height);
    scaler_.resize(pictureW, pictureH, fit_.width, fit_.height);
    if (fb.active)
      drawGraphicsPicture(fb, picture_.data());
    else
      drawTextPicture(text, now.phase, picture_.data());
    changed = {{0, 0, pictureW, pictureH}};
  } else {
    changed = fb.active ? changedGraphics(fb) : changedText(now);
  }
  shown_ = now;
  update.fit = fit_;
  for (const PixelRect& area : changed) {
    PixelRect out = scaler_.affected(area);
    if (!out.empty())
      update.areas.push_back({fit_.x + out.x, fit_.y + out.y, out.width, out.height});
  }
  return update;
}

void ScreenPicture::scale(const PixelRect& area, uint32_t* out, int stride) const {
  // The scaler counts from the box's corner, the caller from the output's.
  scaler_.scale(picture_.data(), {area.x - fit_.x, area.y - fit_.y, area.width, area.height}, out,
                stride);
}

int64_t ScreenPicture::msUntilBlink(const TextScreen& text, const Framebuffer& fb,
                                    int64_t blinkMs) {
  if (fb.active) return -1;
  return msUntilBlinkChange(blinkMs, hasBlinkingCells(text), text.cursorVisible());
}
