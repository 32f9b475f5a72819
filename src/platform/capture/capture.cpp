/*
 * Turns shown screens into numbered files in one folder. The open call checks the folder and hands
 * out the capturer; its two recording methods share one counter, so text and graphics screens are
 * numbered in the order they were shown. Each recording method forgets what the other last saw, so
 * a screen shown again after a change of mode is written again.
 */
#include "platform/capture/capture.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/capture/png_capture.h"
#include "platform/text/cp866.h"
#include "platform/text/utf8.h"

std::string captureText(const TextScreen& screen) {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col)
      appendUtf8(out, kCp866ToUnicode[screen.charAt(col, row)]);
    out += '\n';
  }
  return out;
}

std::string captureAttributes(const TextScreen& screen) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(kScreenRows * (kScreenCols * 2 + 1));
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      uint8_t a = screen.attrAt(col, row);
      out += kHex[a >> 4];
      out += kHex[a & 0x0F];
    }
    out += '\n';
  }
  return out;
}

std::unique_ptr<ScreenCapture> ScreenCapture::open(const std::string& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir)) {
    error = "cannot create the capture directory " + dir + ": " +
            (ec ? ec.message() : "not a directory");
    return nullptr;
  }
  if (access(dir.c_str(), W_OK | X_OK) != 0) {
    error = "cannot write to the capture directory " + dir;
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not reach it.
  return std::unique_ptr<ScreenCapture>(new ScreenCapture(dir));
}

namespace {
bool writeFile(const std::string& path, const std::string& content) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << content;
  return static_cast<bool>(f);
}
}  // namespace

std::string ScreenCapture::nextBase() const {
  char name[16];
  // The first file is 0001; past 9999 the number simply grows wider, which 16 bytes still hold for
  // any int.
  std::snprintf(name, sizeof name, "%04d", written_ + 1);
  return dir_ + "/" + name;
}

void ScreenCapture::record(const TextScreen& screen) {
  if (haveLast_ && screen.memory == last_.memory) return;
  // Remembered before writing, so the same screen is not tried again after a failed write; the
  // counter then stays, and the next screen takes the same number.
  last_ = screen;
  haveLast_ = true;
  haveLastGraphics_ = false;
  std::string base = nextBase();
  if (writeFile(base + ".txt", captureText(screen)) &&
      writeFile(base + ".attr", captureAttributes(screen)))
    ++written_;
}

void ScreenCapture::recordGraphics(const Framebuffer& fb) {
  if (haveLastGraphics_ && fb.changes == lastGraphicsChanges_) return;
  haveLastGraphics_ = true;
  lastGraphicsChanges_ = fb.changes;
  haveLast_ = false;  // the text screen after it is a new screen again
  std::string error;
  if (writeFramebufferPng(fb, nextBase() + ".png", error)) ++written_;
}
