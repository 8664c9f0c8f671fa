#include "window.h"

#include <algorithm>
#include <cstdio>

#include "font/font_codec.h"

namespace host {

namespace {

struct Placement {
  int Scale;
  int X, Y;  // top-left corner of the picture in the window
};

Placement PlacePicture(const HostWindow& view) {
  int width = 0, height = 0;
  SDL_GetWindowSize(view.Window, &width, &height);
  int pictureWidth = std::max(view.Shown.Width, 1), pictureHeight = std::max(view.Shown.Height, 1);
  int scale = std::max(1, std::min(width / pictureWidth, height / pictureHeight));
  return {scale, (width - pictureWidth * scale) / 2, (height - pictureHeight * scale) / 2};
}

// The picture surface for the current frame, made again when the mode's size
// or the window's pixel format changes. It has the window's format where that
// is 32 bits, so that scaling it is a plain copy.
SDL_Surface* PictureFor(HostWindow& view, const SDL_PixelFormat* target) {
  Uint32 format = target->BytesPerPixel == 4 ? target->format : Uint32{SDL_PIXELFORMAT_RGB888};
  SDL_Surface* picture = view.Picture;
  if (picture && picture->w == view.Shown.Width && picture->h == view.Shown.Height &&
      picture->format->format == format)
    return picture;
  SDL_FreeSurface(picture);
  picture = SDL_CreateRGBSurfaceWithFormat(0, view.Shown.Width, view.Shown.Height, 32, format);
  if (picture) SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
  view.Picture = picture;
  return picture;
}

void ComposePicture(SDL_Surface* picture, const Frame& frame, PointerPlace pointer) {
  Uint32 colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = SDL_MapRGB(picture->format, EightBitLevel(frame.Palette[i][0]),
                            EightBitLevel(frame.Palette[i][1]), EightBitLevel(frame.Palette[i][2]));
  auto* pixels = static_cast<uint32_t*>(picture->pixels);
  int stride = picture->pitch / 4;
  const uint8_t* source = frame.Pixels.data();
  for (int y = 0; y < frame.Height; ++y)
    for (int x = 0; x < frame.Width; ++x) pixels[y * stride + x] = colours[*source++];
  DrawMousePointer(pixels, stride, frame.Width, frame.Height, pointer,
                   SDL_MapRGB(picture->format, 255, 255, 255), SDL_MapRGB(picture->format, 0, 0, 0));
}

}  // namespace

bool OpenHostWindow(HostWindow& view) {
  int width = view.Shown.Width, height = view.Shown.Height;
  SDL_Rect desktop;
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) desktop = {0, 0, width, height};
  int scale = std::max(1, std::min(desktop.w * 9 / 10 / width, desktop.h * 9 / 10 / height));
  view.Window = SDL_CreateWindow("Glyfo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 width * scale, height * scale, SDL_WINDOW_RESIZABLE);
  if (!view.Window) {
    std::fprintf(stderr, "glyfo: cannot open a window: %s\n", SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(view.Window, width, height);
  SDL_ShowCursor(SDL_DISABLE);
  view.HostCursorShown = false;
  return true;
}

void CloseHostWindow(HostWindow& view) {
  SDL_FreeSurface(view.Picture);
  view.Picture = nullptr;
  if (view.Window) SDL_DestroyWindow(view.Window);
  view.Window = nullptr;
}

void PresentHostWindow(HostWindow& view) {
  SDL_Surface* target = SDL_GetWindowSurface(view.Window);
  if (!target) return;
  SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  const Frame& frame = view.Shown;
  SDL_Surface* picture = frame.Width > 0 && frame.RefreshOn ? PictureFor(view, target->format) : nullptr;
  if (picture) {
    ComposePicture(picture, frame, view.Pointer);
    Placement place = PlacePicture(view);
    SDL_Rect area = {place.X, place.Y, frame.Width * place.Scale, frame.Height * place.Scale};
    SDL_BlitScaled(picture, nullptr, target, &area);
  }
  SDL_UpdateWindowSurface(view.Window);
}

bool WindowToPixel(const HostWindow& view, int windowX, int windowY, int& x, int& y) {
  Placement place = PlacePicture(view);
  int column = windowX - place.X, row = windowY - place.Y;
  bool inside = column >= 0 && row >= 0 && column < view.Shown.Width * place.Scale &&
                row < view.Shown.Height * place.Scale;
  x = std::clamp(column / place.Scale, 0, view.Shown.Width - 1);
  y = std::clamp(row / place.Scale, 0, view.Shown.Height - 1);
  return inside;
}

}  // namespace host
