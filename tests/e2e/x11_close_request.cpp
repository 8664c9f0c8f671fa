// Asks an X11 window to close the way a window manager does when its close
// button is pressed (close_request.h).
// (xdotool's windowclose destroys the window instead, which is another event.)
#include "close_request.h"
#include "window_argument.h"

int main(int argc, char** argv) {
  Window window;
  Display* display = OpenDisplayForWindow(argc, argv, window);
  if (!display) return 1;
  bool sent = SendCloseRequest(display, window);
  XSync(display, False);
  XCloseDisplay(display);
  return sent ? 0 : 1;
}
