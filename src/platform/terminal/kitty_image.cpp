/*
 * Encodes the framebuffer as a PNG, the PNG as base64, and cuts that text into APC sequences
 * carrying at most kChunk characters each.
 */
#include "platform/terminal/kitty_image.h"

#include <algorithm>

#include "platform/capture/png_capture.h"

namespace {

// The most payload one escape sequence may carry.
constexpr size_t kChunk = 4096;

std::string base64(const std::string& bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Each started group of three bytes takes four digits: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 2]);
    out += kDigits[n >> 18 & 63];
    out += kDigits[n >> 12 & 63];
    out += i + 1 < bytes.size() ? kDigits[n >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
  }
  return out;
}

}  // namespace

std::string kittyImage(const Framebuffer& fb, int cols, int rows) {
  std::string png = framebufferPng(fb);
  // Without a PNG there is nothing to send, and the result is empty.
  if (png.empty()) return {};
  std::string data = base64(png);
  std::string out;
  for (size_t at = 0; at < data.size(); at += kChunk) {
    // Only the last chunk says m=0, which ends the transfer: 4096 characters make one chunk, 4100
    // two.
    bool more = at + kChunk < data.size();
    out += "\x1b_G";
    if (at == 0)
      out += "a=T,f=100,q=2,c=" + std::to_string(cols) + ",r=" + std::to_string(rows) + ',';
    out += more ? "m=1;" : "m=0;";
    out.append(data, at, std::min(kChunk, data.size() - at));
    out += "\x1b\\";
  }
  return out;
}
