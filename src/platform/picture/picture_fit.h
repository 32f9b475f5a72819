#pragma once
// Where the PC's picture goes in a window or on the page, and the window's
// first size. The PC's monitor showed both screens at 4:3, so do they: the
// picture is the largest 4:3 box the output has room for, centred on black,
// the text screen's 720x400 stretched into it as the monitor stretched them.

struct PictureFit {
  int x, y;  // top-left in the output
  int width, height;
  bool operator==(const PictureFit&) const = default;
};

// The 4:3 box for an output of outW x outH pixels. Where a whole-number size
// of the 640x480 graphics screen comes within 5% of filling the output, the
// box is that size, so the chart stays pixel for pixel sharp rather than
// stretched by a few per cent. At least 1x1.
PictureFit fitPicture(int outputWidth, int outputHeight);

struct WindowSize {
  int width, height;
  bool operator==(const WindowSize&) const = default;
};

// The window's first size on a desktop whose usable area is usableW x
// usableH: 4:3, 80-90% of the usable height (a whole-number size of the
// graphics screen where one lies in that range, otherwise 85%), never
// smaller than 720x540 nor larger than the usable area.
WindowSize firstWindowSize(int usableWidth, int usableHeight);
