#include "window_put.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace host {

namespace {

// A put through the socket copies its pixels twice on the way: the arrow's
// two places at the largest scales fit, a screenful goes through SDL's
// shared memory.
constexpr long MostPixelsPut = 16384;

bool Connect(WindowPut& put, SDL_Window* window) {
  if (put.Display != nullptr) return true;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  put.Display = info.info.x11.display;
  put.Window = info.info.x11.window;
  put.Context = XCreateGC(put.Display, put.Window, 0, nullptr);
  return put.Context != nullptr;
}

void FreeImage(WindowPut& put) {
  if (put.Image == nullptr) return;
  put.Image->data = nullptr;  // SDL's pixels
  XDestroyImage(put.Image);
  put.Image = nullptr;
}

// SDL makes a new surface when the window's size changes, maybe at the old one's address.
bool Describes(const XImage* image, const SDL_Surface* target) {
  return image != nullptr && image->data == target->pixels && image->width == target->w && image->height == target->h &&
         image->bytes_per_line == target->pitch;
}

// An image header over the surface's own pixels, in the window's visual.
bool DescribeSurface(WindowPut& put, const SDL_Surface* target) {
  if (Describes(put.Image, target)) return true;
  FreeImage(put);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(put.Display, put.Window, &attributes)) return false;
  XImage* image = XCreateImage(put.Display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0,
                               static_cast<char*>(target->pixels), static_cast<unsigned>(target->w),
                               static_cast<unsigned>(target->h), 32, target->pitch);
  if (image == nullptr) return false;
  // SDL draws the surface in this machine's order, which the server turns into its own.
  image->byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
  put.Image = image;
  if (image->bits_per_pixel != 8 * target->format->BytesPerPixel) {
    FreeImage(put);
    return false;
  }
  return true;
}

}  // namespace

bool PutWindowRects(WindowPut& put, SDL_Window* window, const SDL_Surface* target, const SDL_Rect* rects, int count) {
  if (put.Unavailable) return false;
  long pixels = 0;
  for (int i = 0; i < count; ++i) pixels += long{rects[i].w} * rects[i].h;
  if (pixels > MostPixelsPut) return false;
  if (!Connect(put, window) || !DescribeSurface(put, target)) {
    put.Unavailable = true;
    return false;
  }
  for (int i = 0; i < count; ++i) {
    const SDL_Rect& rect = rects[i];
    XPutImage(put.Display, put.Window, put.Context, put.Image, rect.x, rect.y, rect.x, rect.y,
              static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h));
  }
  XFlush(put.Display);
  return true;
}

void FreeWindowPut(WindowPut& put) {
  FreeImage(put);
  if (put.Context != nullptr) XFreeGC(put.Display, put.Context);
  put = {};
}

}  // namespace host
