#pragma once
// Scales the PC's picture to any size and keeps it sharp: each output pixel
// takes the PC pixels it covers, mixed by how much of it each covers. Inside
// a PC pixel it is exactly that pixel's colour; only a pixel that straddles
// the edge between two is a mix of them, so an edge is never more than one
// output pixel soft. This is what a whole-number nearest-neighbour step
// followed by one linear step approaches as the whole number grows, and at
// whole-number sizes it is pixel for pixel the nearest-neighbour picture.

#include <cstdint>
#include <vector>

struct PixelRect {
  int x, y, width, height;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const PixelRect&) const = default;
};

class SharpScaler {
 public:
  // A picture of pictureW x pictureH pixels onto a box of boxW x boxH.
  void resize(int pictureW, int pictureH, int boxW, int boxH);
  int boxWidth() const { return static_cast<int>(columns_.size()); }
  int boxHeight() const { return static_cast<int>(rows_.size()); }

  // The box's pixels that show any of the picture's pixels in `changed`.
  PixelRect affected(const PixelRect& changed) const;
  // The box's pixels in `area`, from the picture (0xAARRGGBB, row by row),
  // into out, a row of `stride` pixels (`area.width` when 0) after another.
  void scale(const uint32_t* picture, const PixelRect& area, uint32_t* out, int stride = 0) const;

 private:
  // One output column or row: from picture pixel `first`, mixed with
  // `second` by `weight` 256ths.
  struct Tap {
    int first, second;
    int weight;
  };
  static std::vector<Tap> taps(int picture, int box);
  static int firstAffected(const std::vector<Tap>& taps, int from);
  static int lastAffected(const std::vector<Tap>& taps, int to);

  int pictureWidth_ = 0;
  std::vector<Tap> columns_, rows_;
};
