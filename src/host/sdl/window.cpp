#include "window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

#include "font_codec/font_codec.h"

// The icon's pixels, drawn at build time (tools/make_icon.cpp): 8-bit red,
// green, blue and alpha, row by row.
extern const uint8_t WindowIcon[];
extern const size_t WindowIconSize;

namespace host {

namespace {

// Task bars and window switchers show the window by its icon.
void SetWindowIcon(SDL_Window* window) {
  constexpr int side = GLYFO_WINDOW_ICON_SIZE;
  if (WindowIconSize != size_t{side} * side * 4) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(WindowIcon), side, side, 32, side * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

Placement PlacePicture(const HostWindow& view) {
  WindowLayout layout = LayOutHostWindow(view);
  return {layout.Scale, layout.ScreenX, layout.ScreenY};
}

// The picture surface for the current frame, made again when the mode's size
// or the window's pixel format changes. It has the window's format where that
// is 32 bits, so that scaling it is a plain copy.
// fresh tells that it was made again, with nothing in it yet.
SDL_Surface* PictureFor(HostWindow& view, const SDL_PixelFormat* target, bool& fresh) {
  Uint32 format = target->BytesPerPixel == 4 ? target->format : Uint32{SDL_PIXELFORMAT_RGB888};
  SDL_Surface* picture = view.Picture;
  fresh = false;
  if (picture && picture->w == view.Shown.Width && picture->h == view.Shown.Height && picture->format->format == format)
    return picture;
  fresh = true;
  SDL_FreeSurface(picture);
  picture = SDL_CreateRGBSurfaceWithFormat(0, view.Shown.Width, view.Shown.Height, 32, format);
  if (picture) SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
  view.Picture = picture;
  return picture;
}

// The arrow's rectangle at place; empty when it is not shown.
ScreenRect ArrowRect(PointerPlace place) {
  if (!place.Shown) return {};
  return {place.X, place.Y, MousePointerWidth, MousePointerHeight};
}

ScreenRect Clipped(ScreenRect rect, int width, int height) {
  int left = std::max(rect.X, 0), top = std::max(rect.Y, 0);
  int right = std::min(rect.X + rect.Width, width), bottom = std::min(rect.Y + rect.Height, height);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

// Black around the picture's place, which is drawn over: a new window's
// surface is fresh memory, and a pass over all of it costs the first frame.
void FillAround(SDL_Surface* target, SDL_Rect area) {
  Uint32 black = SDL_MapRGB(target->format, 0, 0, 0);
  const SDL_Rect bands[] = {{0, 0, target->w, area.y},
                            {0, area.y + area.h, target->w, target->h - area.y - area.h},
                            {0, area.y, area.x, area.h},
                            {area.x + area.w, area.y, target->w - area.x - area.w, area.h}};
  for (const SDL_Rect& band : bands)
    if (band.w > 0 && band.h > 0) SDL_FillRect(target, &band, black);
}

// A new window surface is fresh shared memory, whose every page would fault
// on its first write, a few microseconds each: made present in one call
// first. A kernel that does not know the call leaves it to the faults.
void MakePresent(SDL_Surface* target) {
  auto start = reinterpret_cast<uintptr_t>(target->pixels);
  uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  uintptr_t first = start & ~(page - 1);
  uintptr_t end = start + static_cast<uintptr_t>(target->pitch) * static_cast<uintptr_t>(target->h);
  madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
}

// One row of count pixels, each repeated scale times: the common scales
// with the repeat known, so that it is a few stores a pixel.
template <int Scale>
void WidenRow(const uint32_t* from, int count, int, uint32_t* out) {
  for (int x = 0; x < count; ++x, out += Scale)
    for (int k = 0; k < Scale; ++k) out[k] = from[x];
}
template <>
void WidenRow<0>(const uint32_t* from, int count, int scale, uint32_t* out) {
  for (int x = 0; x < count; ++x, out += scale) std::fill_n(out, scale, from[x]);
}
using RowWidener = void (*)(const uint32_t*, int, int, uint32_t*);
RowWidener WidenerFor(int scale) {
  switch (scale) {
    case 1:
      return WidenRow<1>;
    case 2:
      return WidenRow<2>;
    case 3:
      return WidenRow<3>;
    case 4:
      return WidenRow<4>;
    default:
      return WidenRow<0>;
  }
}

}  // namespace

// The frame's pixels in rect through its palette, into the picture.
void ComposeRect(SDL_Surface* picture, const Frame& frame, const Uint32 (&colours)[256], ScreenRect rect) {
  auto* pixels = static_cast<uint32_t*>(picture->pixels);
  int stride = picture->pitch / 4;
  for (int y = rect.Y; y < rect.Y + rect.Height; ++y) {
    const uint8_t* source = frame.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(frame.Width);
    uint32_t* row = pixels + y * stride;
    for (int x = rect.X; x < rect.X + rect.Width; ++x) row[x] = colours[source[x]];
  }
}

// Nearest-neighbour by a whole number: each picture pixel becomes a square of
// scale x scale in the window, at place. Both surfaces have one 32-bit format.
void ScaleRect(SDL_Surface* picture, SDL_Surface* target, Placement place, ScreenRect rect) {
  const auto* from = static_cast<const uint32_t*>(picture->pixels);
  auto* to = static_cast<uint8_t*>(target->pixels);
  int fromStride = picture->pitch / 4, scale = place.Scale;
  size_t rowBytes = static_cast<size_t>(rect.Width * scale) * 4;
  RowWidener widen = WidenerFor(scale);
  for (int y = rect.Y; y < rect.Y + rect.Height; ++y) {
    auto* first = reinterpret_cast<uint32_t*>(to + static_cast<ptrdiff_t>(place.Y + y * scale) * target->pitch) +
                  place.X + rect.X * scale;
    widen(from + y * fromStride + rect.X, rect.Width, scale, first);
    for (int k = 1; k < scale; ++k)
      std::memcpy(reinterpret_cast<uint8_t*>(first) + static_cast<ptrdiff_t>(k) * target->pitch, first, rowBytes);
  }
}

SDL_Rect InWindow(Placement place, ScreenRect rect) {
  return {place.X + rect.X * place.Scale, place.Y + rect.Y * place.Scale, rect.Width * place.Scale,
          rect.Height * place.Scale};
}

WindowLayout LayOutHostWindow(const HostWindow& view) {
  int width = 0, height = 0;
  SDL_GetWindowSize(view.Window, &width, &height);
  return LayOutWindow(width, height, std::max(view.Shown.Width, 1), std::max(view.Shown.Height, 1),
                      view.Overview.Shown && view.Overview.Drawn.Width > 0);
}

const PaletteColours& MapPalette(MappedPalette& mapped, const Frame& frame, const SDL_PixelFormat* format) {
  if (mapped.Format == format->format &&
      (mapped.Version == frame.Version || std::memcmp(mapped.Levels, frame.Palette, sizeof mapped.Levels) == 0)) {
    mapped.Version = frame.Version;
    return mapped.Colours;
  }
  std::memcpy(mapped.Levels, frame.Palette, sizeof mapped.Levels);
  mapped.Format = format->format;
  mapped.Version = frame.Version;
  for (int i = 0; i < 256; ++i)
    mapped.Colours[i] = SDL_MapRGB(format, EightBitLevel(frame.Palette[i][0]), EightBitLevel(frame.Palette[i][1]),
                                   EightBitLevel(frame.Palette[i][2]));
  return mapped.Colours;
}

void TakeFrame(HostWindow& view) {
  std::vector<ScreenRect> changed = ChangedRects(view.Shown, view.Incoming);
  std::swap(view.Shown, view.Incoming);
  NoteChangedRects(view.Changed, changed);
}

bool OpenHostWindow(HostWindow& view, int screenWidth, int screenHeight) {
  // The overview as remembered: its first picture comes with the screen's.
  int width = 0, height = 0;
  ContentSize(screenWidth, screenHeight, view.Overview.Shown, true, width, height);
  SDL_Rect desktop;
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) desktop = {0, 0, width, height};
  int scale = std::max(1, std::min(desktop.w * 9 / 10 / width, desktop.h * 9 / 10 / height));
  view.Window = SDL_CreateWindow("Glyfo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale, height * scale,
                                 SDL_WINDOW_RESIZABLE);
  if (!view.Window) {
    std::fprintf(stderr, "glyfo: cannot open a window: %s\n", SDL_GetError());
    return false;
  }
  SetWindowIcon(view.Window);
  view.FirstFrame = true;
  return true;
}

void FinishHostWindow(HostWindow& view) {
  view.FirstFrame = false;
  // The least size waits too: SDL asks the server for the window's size hints before it sets them.
  SDL_SetWindowMinimumSize(view.Window, view.Shown.Width, view.Shown.Height);
  SDL_ShowCursor(SDL_DISABLE);
  view.HostCursorShown = false;
  SDL_StartTextInput();
}

void CloseHostWindow(HostWindow& view) {
  FreeOverview(view.Overview);
  FreeWindowPut(view.Put);
  SDL_FreeSurface(view.Picture);
  view.Picture = nullptr;
  if (view.Window) SDL_DestroyWindow(view.Window);
  view.Window = nullptr;
  view.Target = nullptr;
}

void PresentHostWindow(HostWindow& view, bool whole) {
  SDL_Surface* target = SDL_GetWindowSurface(view.Window);
  if (!target) return;
  const Frame& frame = view.Shown;
  bool shown = frame.Width > 0 && frame.RefreshOn;
  bool fresh = false;
  SDL_Surface* picture = shown ? PictureFor(view, target->format, fresh) : nullptr;
  Placement place = PlacePicture(view);
  // The plain copy needs one format and the whole picture inside the window
  // (a window manager may make it smaller than asked); SDL's blit clips.
  bool copied = picture && target->format->BytesPerPixel == 4 && picture->format->format == target->format->format &&
                place.X >= 0 && place.Y >= 0 && place.X + frame.Width * place.Scale <= target->w &&
                place.Y + frame.Height * place.Scale <= target->h;
  // A new surface (the window was resized), a new picture or no plain copy: all of it.
  if (target != view.Target) MakePresent(target);
  whole = whole || target != view.Target || fresh || !copied;
  std::vector<ScreenRect> rects;
  if (whole) {
    rects = {{0, 0, frame.Width, frame.Height}};
  } else {
    rects = view.Changed;
    if (view.Pointer != view.Drawn) {
      // A pointer's motion is a few pixels: its old and new places are sent
      // as one rectangle where that is not much more, one put for the server.
      ScreenRect before = ArrowRect(view.Drawn), after = ArrowRect(view.Pointer), both = Union(before, after);
      if (both.Width * both.Height <= 2 * (before.Width * before.Height + after.Width * after.Height)) {
        rects.push_back(both);
      } else {
        rects.push_back(before);
        rects.push_back(after);
      }
    }
  }
  view.Changed.clear();
  view.Drawn = view.Pointer;
  view.Target = target;
  if (!picture) {
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    view.Target = nullptr;  // a picture shown later is drawn whole
    SDL_UpdateWindowSurface(view.Window);
    return;
  }
  const PaletteColours& colours = MapPalette(view.Colours, frame, picture->format);
  std::vector<ScreenRect> drawn;
  for (ScreenRect rect : rects) {
    rect = Clipped(rect, frame.Width, frame.Height);
    if (rect.Width == 0) continue;
    ComposeRect(picture, frame, colours, rect);
    drawn.push_back(rect);
  }
  // Over every rectangle composed, and where it was not it is drawn again in place.
  auto* pixels = static_cast<uint32_t*>(picture->pixels);
  DrawMousePointer(pixels, picture->pitch / 4, frame.Width, frame.Height, view.Pointer,
                   SDL_MapRGB(picture->format, 255, 255, 255), SDL_MapRGB(picture->format, 0, 0, 0));
  std::vector<SDL_Rect> sent;
  if (whole) {
    SDL_Rect area = InWindow(place, drawn.front());
    FillAround(target, area);
    if (copied) ScaleRect(picture, target, place, drawn.front());
    else SDL_BlitScaled(picture, nullptr, target, &area);
    PresentOverview(view, target, LayOutHostWindow(view), true, sent);
    SDL_UpdateWindowSurface(view.Window);
    return;
  }
  for (const ScreenRect& rect : drawn) {
    ScaleRect(picture, target, place, rect);
    sent.push_back(InWindow(place, rect));
  }
  PresentOverview(view, target, LayOutHostWindow(view), false, sent);
  int count = static_cast<int>(sent.size());
  if (count > 0 && !PutWindowRects(view.Put, view.Window, target, sent.data(), count))
    SDL_UpdateWindowSurfaceRects(view.Window, sent.data(), count);
}

bool WindowToPixel(const HostWindow& view, int windowX, int windowY, int& x, int& y) {
  x = y = 0;
  if (view.Shown.Width == 0) return false;  // no picture shown yet: nothing to point at
  Placement place = PlacePicture(view);
  int column = windowX - place.X, row = windowY - place.Y;
  bool inside = column >= 0 && row >= 0 && column < view.Shown.Width * place.Scale &&
                row < view.Shown.Height * place.Scale;
  x = std::clamp(column / place.Scale, 0, view.Shown.Width - 1);
  y = std::clamp(row / place.Scale, 0, view.Shown.Height - 1);
  return inside;
}

}  // namespace host
