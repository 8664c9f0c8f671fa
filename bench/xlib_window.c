/* The floor under every toolkit: a plain Xlib window of 960 x 600 that puts
   its whole picture (an image of its own, as a window surface is) with
   XPutImage on each expose, left press and motion while the left button is
   held, in a shade of the pointer's column; a right press quits. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdlib.h>
#include <string.h>

enum { Width = 960, Height = 600 };

int main(void) {
  Display* display = XOpenDisplay(NULL);
  if (!display) return 1;
  int screen = DefaultScreen(display);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 160, 212, Width, Height, 0,
                                      BlackPixel(display, screen), BlackPixel(display, screen));
  XSelectInput(display, window, ExposureMask | ButtonPressMask | Button1MotionMask);
  XMapWindow(display, window);
  Visual* visual = DefaultVisual(display, screen);
  char* pixels = malloc((size_t)Width * Height * 4);
  if (!pixels) return 1;
  XImage* image = XCreateImage(display, visual, (unsigned)DefaultDepth(display, screen), ZPixmap, 0, pixels, Width,
                               Height, 32, 0);
  GC gc = DefaultGC(display, screen);
  unsigned char shade = 0;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ButtonPress && event.xbutton.button == Button3) break;
    if (event.type == ButtonPress) shade = (unsigned char)(shade + 40);
    if (event.type == MotionNotify) shade = (unsigned char)event.xmotion.x;
    if (event.type == Expose && event.xexpose.count != 0) continue;
    memset(pixels, shade, (size_t)Width * Height * 4);
    XPutImage(display, window, gc, image, 0, 0, 0, 0, Width, Height);
    XFlush(display);
  }
  XDestroyImage(image);
  XCloseDisplay(display);
  return 0;
}
