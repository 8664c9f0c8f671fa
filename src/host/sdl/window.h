#pragma once
#include <SDL.h>

#include <vector>

#include "machine/frame_changes.h"
#include "machine/machine.h"
#include "host/shared/pointer.h"
#include "mapped_palette.h"
#include "overview_pane.h"
#include "window_put.h"

namespace host {

// The window that shows the emulated display: the screen scaled by a whole
// number, centred, square pixels, black around; beside it, the overview of
// the font (overview_pane.h) at the same scale.
struct HostWindow {
  SDL_Window* Window = nullptr;
  SDL_Surface* Picture = nullptr;   // the screen at one to one, arrow drawn in
  Frame Shown;                      // the last frame taken from the machine
  Frame Incoming;                   // where the next one is copied
  std::vector<ScreenRect> Changed;  // of Shown, not drawn yet
  PointerPlace Pointer;             // where the arrow is to be
  PointerPlace Drawn;               // where it was last drawn
  SDL_Surface* Target = nullptr;    // the window surface last drawn on, all of it
  MappedPalette Colours;            // Shown's palette in Picture's format
  bool HostCursorShown = true;
  bool FirstFrame = true;   // none drawn in the window yet
  bool OpenFailed = false;  // no window could be had: the run ends
  OverviewPane Overview;
  WindowPut Put;  // the small changes' way to the server
};

// Where a picture goes in the window: each of its pixels a square of scale.
struct Placement {
  int Scale;
  int X, Y;  // top-left corner of the picture in the window
};
// What the screen and the overview share to get onto the window: a frame's
// palette in a surface's format (mapped_palette.h), its rectangle composed
// into a one-to-one picture of that format, and the picture's rectangle
// scaled onto the window.
void ComposeRect(SDL_Surface* picture, const Frame& frame, const Uint32 (&colours)[256], ScreenRect rect);
void ScaleRect(SDL_Surface* picture, SDL_Surface* target, Placement place, ScreenRect rect);
SDL_Rect InWindow(Placement place, ScreenRect rect);
// The window's layout now: its size, the frame's and whether the overview shows.
WindowLayout LayOutHostWindow(const HostWindow& view);

// Takes view.Incoming as the frame to show, noting what changed in it.
void TakeFrame(HostWindow& view);

// Opens at the largest whole scale of the screen (and the overview beside it
// where it is shown) that fits comfortably on the desktop. False (with SDL's reason on standard error) when it cannot.
bool OpenHostWindow(HostWindow& view, int screenWidth, int screenHeight);
void CloseHostWindow(HostWindow& view);
// What a new window's first frame does without, once that frame is on the
// screen: its least size, the host's cursor hidden (over the picture the
// driver's arrow stands for the pointer), and text input.
void FinishHostWindow(HostWindow& view);
// Draws Shown with the arrow at Pointer and puts it on the screen: only what
// changed since the last time, or all of it when whole.
void PresentHostWindow(HostWindow& view, bool whole);
// The screen pixel under a window position, clamped to the picture; true
// when the position lies on the picture itself.
bool WindowToPixel(const HostWindow& view, int windowX, int windowY, int& x, int& y);

}  // namespace host
