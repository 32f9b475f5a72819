#pragma once
// Where the PC's picture goes in a window: scaled by whole numbers, so every
// PC pixel is a sharp block, and centred on black.

struct PictureFit {
  int scaleX, scaleY;
  int x, y;  // top-left in the output, negative when the output is smaller
  int width, height;
  bool operator==(const PictureFit&) const = default;
};

// A picture of 4:3 (the graphics screen) gets one scale for both axes. Any
// other (the 720x400 text screen, which the PC's monitor showed at 4:3) gets
// the largest pair of scales that fits and comes within 12% of 4:3, and where
// the output is too small for any such pair, the largest single scale that
// fits. The scale is at least 1.
PictureFit fitPicture(int pictureWidth, int pictureHeight, int outputWidth, int outputHeight);
