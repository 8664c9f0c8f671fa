#pragma once
#include <SDL.h>

#include "machine/machine.h"
#include "host/shared/pointer.h"

namespace host {

// The window that shows the emulated display: the screen scaled by a whole
// number, centred, square pixels, black around.
struct HostWindow {
  SDL_Window* Window = nullptr;
  SDL_Surface* Picture = nullptr;  // the screen at one to one, arrow drawn in
  Frame Shown;                     // the last frame taken from the machine
  PointerPlace Pointer;            // the arrow as last drawn
  bool HostCursorShown = true;
  bool OpenFailed = false;         // no window could be had: the run ends
};

// Opens at the largest whole scale of width x height that fits comfortably
// on the desktop. False (with SDL's reason on standard error) when it cannot.
bool OpenHostWindow(HostWindow& view);
void CloseHostWindow(HostWindow& view);
// Draws Shown with the arrow at Pointer and puts it on the screen.
void PresentHostWindow(HostWindow& view);
// The screen pixel under a window position, clamped to the picture; true
// when the position lies on the picture itself.
bool WindowToPixel(const HostWindow& view, int windowX, int windowY, int& x, int& y);

}  // namespace host
