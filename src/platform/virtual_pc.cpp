/*
 * Resets graphics, text screen, console and keyboard in turn, each by its own function.
 */
#include "platform/virtual_pc.h"

#include "platform/graphics/framebuffer.h"
#include "platform/keyboard/keyboard.h"
#include "platform/screen/console.h"
#include "platform/screen/screen.h"

void resetVirtualPc() {
  resetGraphics();
  resetTextScreen();
  resetConsole();
  resetKeyboard();
}
