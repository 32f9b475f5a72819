#pragma once
// The colour depths as a failure message names them.

#include "platform/terminal/colour_mode.h"

inline const char* depthName(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::Ansi8:
      return "8 colours";
    case ColourDepth::Ansi16:
      return "16 colours";
    case ColourDepth::Palette256:
      return "256 colours";
    case ColourDepth::TrueColour:
      return "24-bit colour";
  }
  return "?";
}
