#pragma once
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

// The X tools of the tests take one argument, a window's id: the display and
// that window, or nullptr (having said why) when the call is wrong or the
// display cannot be opened.
inline Display* OpenDisplayForWindow(int argc, char** argv, Window& window) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s WINDOW-ID\n", argv[0]);
    return nullptr;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
  window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  return display;
}
