#pragma once
// A PNG file read back as plain RGB, whatever its colour type.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, row by row
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Nothing, and why in `error`, when the file is no readable PNG.
std::optional<RgbImage> readPng(const std::filesystem::path& path, std::string& error);
