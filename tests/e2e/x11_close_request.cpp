// Asks an X11 window to close the way a window manager does when its close
// button is pressed (close_request.h).
// (xdotool's windowclose destroys the window instead, which is another event.)
#include "close_request.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s WINDOW-ID\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "x11_close_request: cannot open the display\n");
    return 1;
  }
  Window window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  bool sent = SendCloseRequest(display, window);
  XSync(display, False);
  XCloseDisplay(display);
  return sent ? 0 : 1;
}
