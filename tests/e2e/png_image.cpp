/*
 * Decodes a PNG through libpng's simplified API and packs its bytes into one integer per pixel.
 */
#include "png_image.h"

#include <png.h>

std::optional<RgbImage> readPng(const std::filesystem::path& path, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = path.string() + ": " + image.message;
    return std::nullopt;
  }
  // Set between the two read calls, this makes libpng convert palette or grey images to three
  // bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    error = path.string() + ": " + image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  RgbImage out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.reserve(static_cast<size_t>(out.width) * out.height);
  // Bytes 12 34 56 (hex) become 0x123456.
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    out.pixels.push_back(uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
  return out;
}
