#include "overview_pane.h"

#include <algorithm>
#include <utility>

#include "events.h"
#include "window.h"
#include "window_settings.h"

namespace host {

namespace {

bool OverviewVisible(const HostWindow& view) { return view.Overview.Shown && view.Overview.Drawn.Width > 0; }

// The overview's pixel under a window position; false off the overview.
bool OverviewPixelAt(const HostWindow& view, int windowX, int windowY, int& x, int& y) {
  if (!view.Window || !OverviewVisible(view)) return false;
  WindowLayout layout = LayOutHostWindow(view);
  if (!layout.OverviewShown) return false;
  int column = windowX - layout.OverviewX, row = windowY - layout.OverviewY;
  if (column < 0 || row < 0 || column >= OverviewWidth * layout.Scale || row >= OverviewHeight * layout.Scale)
    return false;
  x = column / layout.Scale;
  y = row / layout.Scale;
  return true;
}

void SetSampleFocus(OverviewPane& pane, bool focused) {
  if (pane.Sample.Focused == focused) return;
  pane.Sample.Focused = focused;
  pane.Dirty = true;
}

// The window keeps the scale it has and grows or shrinks by the overview,
// within the desktop; a maximised or full-screen window keeps its size.
void FitWindowToContent(HostWindow& view, int scale) {
  if ((SDL_GetWindowFlags(view.Window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) != 0) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(view.Window, &width, &height);
  // The overview keeps its side: a window taller than wide has it below.
  ContentSize(view.Shown.Width, view.Shown.Height, OverviewVisible(view), width > height, width, height);
  SDL_Rect desktop;
  if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(view.Window), &desktop) == 0)
    scale = std::max(1, std::min({scale, desktop.w / width, desktop.h / height}));
  SDL_SetWindowSize(view.Window, width * scale, height * scale);
}

void ToggleOverview(HostWindow& view, bool& repaint) {
  OverviewPane& pane = view.Overview;
  int scale = LayOutHostWindow(view).Scale;
  pane.Shown = !pane.Shown;
  if (!pane.Shown) SetSampleFocus(pane, false);
  pane.Dirty = repaint = true;
  RememberOverview(pane.Shown);
  FitWindowToContent(view, scale);
}

// While the sample field has the focus, every key is its own.
void TypeIntoSample(OverviewPane& pane, const SDL_KeyboardEvent& key) {
  bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0, shift = (key.keysym.mod & KMOD_SHIFT) != 0;
  switch (key.keysym.sym) {
    case SDLK_BACKSPACE:
      RemoveLastFromSample(pane.Sample);
      pane.Dirty = true;
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_ESCAPE:
    case SDLK_TAB:
      SetSampleFocus(pane, false);
      break;
    case SDLK_v:
      if (ctrl) pane.PasteWanted = true;
      break;
    case SDLK_INSERT:
      if (shift) pane.PasteWanted = true;
      break;
    default:
      break;
  }
}

void PressOnOverview(Machine& pc, OverviewPane& pane, const SDL_MouseButtonEvent& button, int x, int y) {
  if (button.button != SDL_BUTTON_LEFT) return;
  SetSampleFocus(pane, SampleFieldHolds(x, y));
  int glyph = OverviewGlyphAt(x, y);
  if (glyph >= 0 && ChooseGlyph(pc, glyph)) pane.WantsTick = true;
}

}  // namespace

void ContentSize(int screenWidth, int screenHeight, bool overview, bool right, int& width, int& height) {
  width = screenWidth;
  height = screenHeight;
  if (!overview) return;
  width = right ? screenWidth + OverviewWidth : std::max(screenWidth, OverviewWidth);
  height = right ? std::max(screenHeight, OverviewHeight) : screenHeight + OverviewHeight;
}

WindowLayout LayOutWindow(int width, int height, int screenWidth, int screenHeight, bool overview) {
  bool right = width > height;
  int contentWidth = 0, contentHeight = 0;
  ContentSize(screenWidth, screenHeight, overview, right, contentWidth, contentHeight);
  WindowLayout layout;
  layout.Scale = std::max(1, std::min(width / contentWidth, height / contentHeight));
  int scale = layout.Scale;
  int left = (width - contentWidth * scale) / 2, top = (height - contentHeight * scale) / 2;
  layout.ScreenX = left + (contentWidth - screenWidth) / 2 * scale;
  layout.ScreenY = top;
  layout.OverviewShown = overview;
  if (right) {
    layout.ScreenX = left;
    layout.OverviewX = left + screenWidth * scale;
    layout.OverviewY = top;
  } else {
    layout.OverviewX = left + (contentWidth - OverviewWidth) / 2 * scale;
    layout.OverviewY = top + screenHeight * scale;
  }
  return layout;
}

bool TakeOverview(HostWindow& view, bool& repaint) {
  OverviewPane& pane = view.Overview;
  pane.Dirty = false;
  DrawFontOverview(view.Shown, pane.Sample, pane.Incoming);
  std::vector<ScreenRect> changed = ChangedRects(pane.Drawn, pane.Incoming);
  // The overview coming or going moves the screen too.
  if (pane.Drawn.Width != pane.Incoming.Width) repaint = true;
  std::swap(pane.Drawn, pane.Incoming);
  NoteChangedRects(pane.Changed, changed);
  return !changed.empty();
}

void PresentOverview(HostWindow& view, SDL_Surface* target, const WindowLayout& layout, bool whole,
                     std::vector<SDL_Rect>& sent) {
  OverviewPane& pane = view.Overview;
  const Frame& frame = pane.Drawn;
  if (!layout.OverviewShown || !OverviewVisible(view)) {
    pane.Changed.clear();
    return;
  }
  Uint32 format = target->format->BytesPerPixel == 4 ? target->format->format : Uint32{SDL_PIXELFORMAT_RGB888};
  if (!pane.Picture || pane.Picture->format->format != format) {
    SDL_FreeSurface(pane.Picture);
    pane.Picture = SDL_CreateRGBSurfaceWithFormat(0, frame.Width, frame.Height, 32, format);
    if (!pane.Picture) return;
    SDL_SetSurfaceBlendMode(pane.Picture, SDL_BLENDMODE_NONE);
    whole = true;
  }
  std::vector<ScreenRect> rects = whole ? std::vector<ScreenRect>{{0, 0, frame.Width, frame.Height}} : pane.Changed;
  pane.Changed.clear();
  if (rects.empty()) return;  // a motion of the arrow over the screen alone
  const PaletteColours& colours = MapPalette(pane.Colours, frame, pane.Picture->format);
  Placement place{layout.Scale, layout.OverviewX, layout.OverviewY};
  bool copied = pane.Picture->format->format == target->format->format && place.X >= 0 && place.Y >= 0 &&
                place.X + frame.Width * place.Scale <= target->w && place.Y + frame.Height * place.Scale <= target->h;
  for (const ScreenRect& rect : rects) {
    ComposeRect(pane.Picture, frame, colours, rect);
    SDL_Rect area = InWindow(place, rect);
    if (copied) {
      ScaleRect(pane.Picture, target, place, rect);
    } else {
      SDL_Rect from{rect.X, rect.Y, rect.Width, rect.Height};
      SDL_BlitScaled(pane.Picture, &from, target, &area);
    }
    sent.push_back(area);
  }
}

void PasteIntoSample(OverviewPane& pane, std::string_view utf8) {
  pane.PasteWanted = false;
  std::string line(utf8);
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
  AppendToSample(pane.Sample, line);
  pane.Dirty = true;
}

void FreeOverview(OverviewPane& pane) {
  SDL_FreeSurface(pane.Picture);
  pane.Picture = nullptr;
}

bool HandleOverviewEvent(Machine& pc, HostWindow& view, const SDL_Event& event, bool& repaint) {
  OverviewPane& pane = view.Overview;
  int x = 0, y = 0;
  switch (event.type) {
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == OverviewKey) {
        if (event.key.repeat == 0) ToggleOverview(view, repaint);
        return true;
      }
      if (!pane.Sample.Focused) return false;
      TypeIntoSample(pane, event.key);
      return true;
    case SDL_KEYUP:
      return event.key.keysym.sym == OverviewKey || pane.Sample.Focused;
    case SDL_TEXTINPUT:
      if (!pane.Sample.Focused) return false;
      AppendToSample(pane.Sample, event.text.text);
      pane.Dirty = true;
      return true;
    case SDL_MOUSEMOTION:
      if (!OverviewPixelAt(view, event.motion.x, event.motion.y, x, y)) return false;
      // Off the emulated screen the desktop's own pointer shows.
      if (!view.HostCursorShown) {
        view.HostCursorShown = true;
        SDL_ShowCursor(SDL_ENABLE);
      }
      return true;
    case SDL_MOUSEBUTTONDOWN:
      if (!OverviewPixelAt(view, event.button.x, event.button.y, x, y)) {
        SetSampleFocus(pane, false);
        return false;
      }
      PressOnOverview(pc, pane, event.button, x, y);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (!OverviewPixelAt(view, event.button.x, event.button.y, x, y)) return false;
      // A press made on the screen ends here, where the pointer does not follow.
      ReleaseMouse(pc, ButtonMask(event.button.button));
      return true;
    default:
      return false;
  }
}

bool TakeOverviewTick(HostWindow& view) { return std::exchange(view.Overview.WantsTick, false); }

}  // namespace host
