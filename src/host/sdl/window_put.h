#pragma once
#include <SDL.h>

struct _XDisplay;
struct _XGC;
struct _XImage;

namespace host {

// A few small rectangles of the window surface put on the X server straight
// from its pixels, through SDL's own connection. SDL's own update waits for
// the server's answer to every put (a round trip, and a wake-up of the
// window's thread each time): a pointer's motion needs no answer, only that
// the server sees its pixels before anything later on the connection.
struct WindowPut {
  _XDisplay* Display = nullptr;  // SDL's, once the window is there
  unsigned long Window = 0;
  _XGC* Context = nullptr;
  _XImage* Image = nullptr;  // over the surface's pixels
  bool Unavailable = false;  // not X11, or a surface this cannot describe
};

// Puts rects of target (the window's surface) on the window and sends them;
// false, having put nothing, where SDL must put them itself: not on X11, or
// more pixels than a plain put carries cheaply.
bool PutWindowRects(WindowPut& put, SDL_Window* window, const SDL_Surface* target, const SDL_Rect* rects, int count);
void FreeWindowPut(WindowPut& put);

}  // namespace host
