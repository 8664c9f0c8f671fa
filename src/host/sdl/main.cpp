// The SDL2 window host: runs the editor on the emulated PC and lets a person
// see and drive it.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "editor/startup.h"
#include "events.h"
#include "machine/machine.h"
#include "window.h"

namespace {

using Clock = std::chrono::steady_clock;

// The PC's timer: 1193182 Hz divided by 65536, about 18.2 ticks a second.
constexpr auto TickPeriod = std::chrono::nanoseconds(65536LL * 1'000'000'000LL / 1193182);
// How long the host lets the program work after a tick or an input before it
// looks at the screen again; a longer action is shown as it goes.
constexpr int SettleMilliseconds = 20;

PointerPlace ReadPointer(Machine& pc, int modeWidth) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  return {pc.Mouse.X / MouseUnitsPerPixel(modeWidth), pc.Mouse.Y, MousePointerShown(pc.Mouse)};
}

bool ProgramEnded(Machine& pc) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  return pc.ProgramEnded;
}

// What the program wrote to standard output goes out as it appears.
void FlushConsole(Machine& pc, size_t& printed) {
  std::string fresh;
  {
    std::lock_guard<std::mutex> hold(pc.Lock);
    if (pc.Console.size() > printed) fresh = pc.Console.substr(printed);
    printed = pc.Console.size();
  }
  if (fresh.empty()) return;
  std::fwrite(fresh.data(), 1, fresh.size(), stdout);
  std::fflush(stdout);
}

// Brings the window in line with the machine: opened at the first picture,
// closed when the program goes back to text mode, drawn again only when the
// frame, the arrow or the window changed.
void UpdateWindow(Machine& pc, HostWindow& view, bool repaint) {
  bool newFrame = CopyFrameIfNewer(pc, view.Shown.Version, view.Shown);
  if (view.Shown.Width == 0) {
    if (view.Window) CloseHostWindow(view);
    return;
  }
  if (!view.Window) {
    if (!OpenHostWindow(view)) {
      RequestClose(pc);
      return;
    }
    SDL_StartTextInput();
    repaint = true;
  }
  PointerPlace pointer = ReadPointer(pc, view.Shown.Width);
  if (!newFrame && !repaint && pointer == view.Pointer) return;
  view.Pointer = pointer;
  PresentHostWindow(view);
}

int MillisecondsUntil(Clock::time_point moment) {
  auto left = moment - Clock::now();
  if (left <= Clock::duration::zero()) return 0;
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

int RunHost() {
  Machine pc;
  HostWindow view;
  StartProgram(pc, RunGlyfo);
  WaitUntilIdleFor(pc, 1000);  // start-up draws the first picture
  size_t printed = 0;
  Clock::time_point nextTick = Clock::now() + TickPeriod;
  bool repaint = false;
  for (;;) {
    FlushConsole(pc, printed);
    if (ProgramEnded(pc)) break;
    UpdateWindow(pc, view, repaint);
    repaint = false;

    // Sleep until the next tick or an event, whichever comes first.
    SDL_Event event;
    bool input = SDL_WaitEventTimeout(&event, MillisecondsUntil(nextTick)) != 0;
    if (input) {
      do HandleHostEvent(pc, view, event, repaint);
      while (SDL_PollEvent(&event));
    }
    bool ticked = Clock::now() >= nextTick;
    if (ticked) {
      Tick(pc);
      nextTick += TickPeriod;
      if (nextTick <= Clock::now()) nextTick = Clock::now() + TickPeriod;  // fell behind: no burst
    }
    if (ticked || input) WaitUntilIdleFor(pc, SettleMilliseconds);
  }
  CloseHostWindow(view);
  return JoinProgram(pc);
}

}  // namespace

int main(int, char**) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Video alone: the timer and joystick subsystems would make the event wait poll.
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "glyfo: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  int code = RunHost();
  SDL_Quit();
  return code;
}
