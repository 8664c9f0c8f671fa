// Taps the left button at one window point, as a person clicking, and times
// how long the window takes to show another point changed (the pointer's
// arrow covers the point pressed):
//   press_latency WINDOW-ID PRESS-X PRESS-Y WATCH-X WATCH-Y COUNT HOLD-MS
// in window coordinates, the button held HOLD-MS each time. Prints one line per press: milliseconds from the
// release to the changed pixel, and from the press.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

unsigned long PixelAt(Display* display, Window window, int x, int y) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return ~0ul;
  unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return pixel;
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: %s WINDOW-ID PRESS-X PRESS-Y WATCH-X WATCH-Y COUNT HOLD-MS\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "press_latency: cannot open the display\n");
    return 1;
  }
  Window window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  int pressX = std::atoi(argv[2]), pressY = std::atoi(argv[3]);
  int x = std::atoi(argv[4]), y = std::atoi(argv[5]), count = std::atoi(argv[6]);
  int hold = std::atoi(argv[7]);
  int rootX = 0, rootY = 0;
  Window child;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), pressX, pressY, &rootX, &rootY, &child);
  XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
  XSync(display, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));

  for (int i = 0; i < count; ++i) {
    unsigned long before = PixelAt(display, window, x, y);
    auto pressed = Clock::now();
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(hold));
    auto released = Clock::now();
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    while (PixelAt(display, window, x, y) == before) {
      if (MillisecondsSince(pressed) > 2000) {
        std::fprintf(stderr, "press_latency: press %d changed nothing in 2 s\n", i + 1);
        return 1;
      }
    }
    std::printf("%.1f %.1f\n", MillisecondsSince(released), MillisecondsSince(pressed));
    std::fflush(stdout);
    // Spread the presses over the tick's phase: 100 to 154 ms apart.
    std::this_thread::sleep_for(std::chrono::milliseconds(100 + (i * 37) % 55));
  }
  XCloseDisplay(display);
  return 0;
}
