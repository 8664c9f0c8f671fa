// Tells the end-to-end tests what happens to a window, one line each as the X
// server reports it, so that a test waits for an event rather than for time:
//   ready                  subscribed: nothing after this line is missed
//   damage WINDOW          the window's picture was drawn on
//   property WINDOW NAME   a property of the window changed (its title, say)
//   map WINDOW             a top-level window appeared (a dialogue box)
//   gone WINDOW            a top-level window was unmapped or destroyed
// Windows are in decimal, as xdotool prints them. It watches the
// window given and every top-level window mapped after it, and ends when the
// window given is destroyed or the server goes away.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <cstdio>

#include "window_argument.h"

namespace {

void Say(const char* what, Window window, const char* name = nullptr) {
  if (name) std::printf("%s %lu %s\n", what, window, name);
  else std::printf("%s %lu\n", what, window);
  std::fflush(stdout);
}

void Watch(Display* display, Window window) {
  XSelectInput(display, window, PropertyChangeMask | StructureNotifyMask);
  XDamageCreate(display, window, XDamageReportNonEmpty);
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }  // a window gone before it was watched

}  // namespace

int main(int argc, char** argv) {
  Window window;
  Display* display = OpenDisplayForWindow(argc, argv, window);
  if (!display) return 1;
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
    std::fprintf(stderr, "x11_events: the server has no DAMAGE extension\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  Watch(display, window);
  XSync(display, False);
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == damageEvent + XDamageNotify) {
      const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
      XDamageSubtract(display, damage.damage, None, None);
      Say("damage", damage.drawable);
    } else if (event.type == PropertyNotify) {
      char* name = XGetAtomName(display, event.xproperty.atom);
      Say("property", event.xproperty.window, name ? name : "?");
      if (name) XFree(name);
    } else if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(display)) {
      if (event.xmap.window != window) Watch(display, event.xmap.window);
      Say("map", event.xmap.window);
    } else if (event.type == UnmapNotify && event.xunmap.event == DefaultRootWindow(display)) {
      Say("gone", event.xunmap.window);
    } else if (event.type == DestroyNotify && event.xdestroywindow.event == DefaultRootWindow(display)) {
      Say("gone", event.xdestroywindow.window);
      if (event.xdestroywindow.window == window) break;
    }
  }
  XCloseDisplay(display);
  return 0;
}
