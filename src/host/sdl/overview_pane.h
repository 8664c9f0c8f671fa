#pragma once
#include <SDL.h>

#include <vector>

#include "host/shared/font_overview.h"
#include "machine/frame_changes.h"
#include "machine/machine.h"
#include "mapped_palette.h"

namespace host {

struct HostWindow;

// The window's view of the whole font beside the emulated screen
// (host/shared/font_overview.h), its sample field, and the key that hides
// and shows it.
struct OverviewPane {
  bool Shown = true;
  SampleLine Sample = StartingSample();
  Frame Drawn;                      // the overview as it is to be shown, at one to one
  Frame Incoming;                   // where the next one is drawn
  std::vector<ScreenRect> Changed;  // of Drawn, not on the window yet
  SDL_Surface* Picture = nullptr;   // Drawn through its palette, in the window's format
  MappedPalette Colours;            // that palette in Picture's format
  bool WantsTick = false;           // a glyph was chosen: the program takes it at a tick
  bool Dirty = true;                // the sample or the choice to show it changed
  bool PasteWanted = false;         // the sample line asked for the clipboard's text
};

// The key that hides and shows the overview: no command of the program's
// uses it, and the window takes it before the keyboard buffer.
constexpr SDL_Keycode OverviewKey = SDLK_F12;

// Where the screen and the overview go in a window of width x height: the
// overview right of the screen when the window is wider than tall, else
// below it, both at the largest whole scale that fits, centred together.
struct WindowLayout {
  int Scale = 1;
  int ScreenX = 0, ScreenY = 0;
  bool OverviewShown = false;
  int OverviewX = 0, OverviewY = 0;
};
WindowLayout LayOutWindow(int width, int height, int screenWidth, int screenHeight, bool overview);
// What the screen and the overview take together at scale 1, the overview
// right of the screen or below it.
void ContentSize(int screenWidth, int screenHeight, bool overview, bool right, int& width, int& height);

// Draws the overview again from the window's frame and the sample, noting
// what changed; true when anything did.
// Sets repaint when the overview comes or goes (the screen moves).
bool TakeOverview(HostWindow& view, bool& repaint);
// Puts what changed of the overview (or all of it) on target; the window
// rectangles drawn are added to sent.
void PresentOverview(HostWindow& view, SDL_Surface* target, const WindowLayout& layout, bool whole,
                     std::vector<SDL_Rect>& sent);
void FreeOverview(OverviewPane& pane);

// An event the overview takes: the key that hides and shows it, the sample
// field's keys while it has the focus, the pointer and its presses over the
// overview (a glyph chosen, the field focused). A press anywhere else gives
// the keys back to the program and is not taken. True when taken.
bool HandleOverviewEvent(Machine& pc, HostWindow& view, const SDL_Event& event, bool& repaint);
// The clipboard's text (UTF-8) the sample line asked for, a line of it.
void PasteIntoSample(OverviewPane& pane, std::string_view utf8);
// Whether a glyph was chosen since the last call: it needs its tick.
bool TakeOverviewTick(HostWindow& view);

}  // namespace host
