#pragma once
// The graphics screen as a PNG file: 640x480, an indexed image over the 16
// VGA colours, each pixel in the colour it shows (the background colour for
// background pixels).

#include <string>

#include "platform/graphics/framebuffer.h"

// Writes the file whole or not at all: false, with errno's message in error,
// when it cannot be written.
bool writeFramebufferPng(const Framebuffer& fb, const std::string& path, std::string& error);

// The same image in memory; empty only when libpng cannot work at all.
std::string framebufferPng(const Framebuffer& fb);
