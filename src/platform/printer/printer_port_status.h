#pragma once
// What the Linux printer drivers report through LPGETSTATUS, in the BIOS
// form of the printer status byte.

#include <cstdint>

// The parallel port's status register: nBUSY and nACK are inverted against
// the BIOS bits, and bits 0-2 carry nothing.
constexpr uint8_t biosStatusFromParallel(uint8_t reg) {
  return static_cast<uint8_t>((reg ^ 0x48) & 0xF8);
}

// A USB printer's port status (paper empty 0x20, selected 0x10, not error
// 0x08) says nothing of busy; whether the last write went through does.
constexpr uint8_t biosStatusFromUsb(uint8_t portStatus, bool lastWriteWentThrough) {
  uint8_t s = portStatus & 0x30;
  if (!(portStatus & 0x08)) s |= 0x08;
  if (lastWriteWentThrough) s |= 0x80;
  return s;
}
