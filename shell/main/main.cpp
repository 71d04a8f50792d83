// Tarvanel: the program's entry. Everything else starts from StartUp.
#include "shell/shell.h"

int main() {
  // The program takes no arguments. A start-up that cannot make the window,
  // the drawing surface or the keyboard ends at once, as a normal exit.
  if (!StartUp())
    return 0;
  return MainLoop();
}
