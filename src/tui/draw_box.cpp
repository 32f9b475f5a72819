#include "tui/draw_box.h"

#include "platform/screen/screen.h"

namespace {

struct FrameGlyphs {
  uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
constexpr FrameGlyphs kSingle{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr FrameGlyphs kDouble{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

void put(int col, int row, uint8_t ch, uint8_t attr) {
  TextScreen& s = textScreen();
  s.charAt(col, row) = ch;
  s.attrAt(col, row) = attr;
}

void frameRow(int row, int left, int right, uint8_t leftGlyph, uint8_t rightGlyph,
              uint8_t horizontal, uint8_t attr) {
  put(left, row, leftGlyph, attr);
  for (int c = left + 1; c < right; ++c) put(c, row, horizontal, attr);
  put(right, row, rightGlyph, attr);
}

}  // namespace

void drawBox(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint8_t fillAttr,
             uint8_t frameAttr, uint16_t flags) {
  // The corrections compare with the sides as passed, in this order.
  if (left == 0 || left > 79 || left >= right) left = 1;
  if (right < 2 || right > 80) right = 80;
  if (top == 0 || top > 24 || top >= bottom) top = 1;
  if (bottom > 25) bottom = 25;
  // A bottom of 0 or 1 leaves no room for a box; draw nothing rather than
  // write above the screen.
  if (bottom <= top) return;

  const FrameGlyphs& g = (flags & kBoxDouble) ? kDouble : kSingle;
  frameRow(top, left, right, g.topLeft, g.topRight, g.horizontal, frameAttr);
  for (int r = top + 1; r < bottom; ++r) {
    put(left, r, g.vertical, frameAttr);
    for (int c = left + 1; c < right; ++c) put(c, r, ' ', fillAttr);
    put(right, r, g.vertical, frameAttr);
  }
  frameRow(bottom, left, right, g.bottomLeft, g.bottomRight, g.horizontal, frameAttr);

  // The shadow is drawn whole or not at all.
  if ((flags & kBoxShadow) && right <= 78 && bottom <= 24) {
    TextScreen& s = textScreen();
    for (int r = top + 1; r <= bottom + 1; ++r) {
      s.attrAt(right + 1, r) = kShadowAttr;
      s.attrAt(right + 2, r) = kShadowAttr;
    }
    for (int c = left + 2; c <= right + 1; ++c) s.attrAt(c, bottom + 1) = kShadowAttr;
  }
}
