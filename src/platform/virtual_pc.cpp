#include "platform/virtual_pc.h"

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

void resetVirtualPc() {
  resetTextScreen();
  resetConsole();
  resetKeyboard();
}
