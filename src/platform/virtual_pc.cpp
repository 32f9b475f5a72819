#include "platform/virtual_pc.h"

#include "platform/console.h"
#include "platform/framebuffer.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

void resetVirtualPc() {
  resetGraphics();
  resetTextScreen();
  resetConsole();
  resetKeyboard();
}
